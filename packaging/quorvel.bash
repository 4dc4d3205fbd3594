# bash completion for quorvel

_quorvel() {
    local cur prev words cword split
    _init_completion -s || return

    # The command: a word in first place, or an older spelling anywhere before.
    local command="" i
    case ${words[1]} in
    summary | draw | import) command=${words[1]} ;;
    esac
    if [[ -z $command ]]; then
        for ((i = 1; i < cword; i++)); do
            case ${words[i]} in
            --import) command=import ;;
            --summary) [[ $command ]] || command=summary ;;
            --export) [[ $command ]] || command=draw ;;
            esac
        done
    fi

    case $prev in
    --export)
        _filedir '@(png|jpg|jpeg|bmp|tif|tiff|svg|pdf|emf)'
        return
        ;;
    -o | --output)
        if [[ $command == draw && ${words[1]} == draw ]]; then
            _filedir '@(png|jpg|jpeg|bmp|tif|tiff|svg|pdf|emf)'
        else
            _filedir
        fi
        return
        ;;
    --import | --genes | --tree | --features | --id-map | --colors)
        _filedir
        return
        ;;
    --align)
        COMPREPLY=($(compgen -W 'row start stop genome' -- "$cur"))
        return
        ;;
    --exon-numbers)
        COMPREPLY=($(compgen -W 'cds all' -- "$cur"))
        return
        ;;
    --transcripts)
        COMPREPLY=($(compgen -W 'longest all' -- "$cur"))
        return
        ;;
    --input-format)
        COMPREPLY=($(compgen -W 'gff3 gtf gff2 genbank embl bed' -- "$cur"))
        return
        ;;
    --feature-coords)
        COMPREPLY=($(compgen -W 'aa cds genome' -- "$cur"))
        return
        ;;
    --max-evalue)
        COMPREPLY=($(compgen -W '1e-5 1e-10' -- "$cur"))
        return
        ;;
    --outdir)
        _filedir -d
        return
        ;;
    --format)
        if [[ $command == import ]]; then
            # The older spelling of --input-format.
            COMPREPLY=($(compgen -W 'gff3 gtf gff2 genbank embl bed' -- "$cur"))
            return
        fi
        # A comma-separated list: complete the format after the last comma.
        local done=${cur%,*} last=${cur##*,}
        [[ $cur == *,* ]] && done+=, || done=
        COMPREPLY=($(compgen -P "$done" -W 'png jpg jpeg bmp tif tiff svg pdf emf' -- "$last"))
        compopt -o nospace 2>/dev/null
        return
        ;;
    --zoom)
        COMPREPLY=($(compgen -W '50 100 150 200 400' -- "$cur"))
        return
        ;;
    --dpi)
        COMPREPLY=($(compgen -W '150 300 600 1200' -- "$cur"))
        return
        ;;
    --width | --height)
        COMPREPLY=($(compgen -W '85mm 180mm 7in' -- "$cur"))
        return
        ;;
    --page)
        COMPREPLY=($(compgen -W 'a4 letter' -- "$cur"))
        return
        ;;
    --font-size)
        COMPREPLY=($(compgen -W '6pt 7pt 8pt 10pt' -- "$cur"))
        return
        ;;
    --long-names)
        COMPREPLY=($(compgen -W 'fit ellipsis' -- "$cur"))
        return
        ;;
    --scale)
        COMPREPLY=($(compgen -W '1 2 4 8' -- "$cur"))
        return
        ;;
    --threads)
        COMPREPLY=($(compgen -W '1 2 4 8' -- "$cur"))
        return
        ;;
    --style)
        COMPREPLY=($(compgen -W 'default colour-blind' -- "$cur"))
        return
        ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        local common='--threads --quiet -q --help -h'
        case $command in
        summary)
            COMPREPLY=($(compgen -W "--output -o --outdir --utr-lengths $common" -- "$cur"))
            ;;
        draw)
            COMPREPLY=($(compgen -W "--output -o --format --outdir --genes --zoom --dpi
                --scale --legend --strand --fit-names --style --width --height --page --font-size --long-names
                --scale-bar --shorten-introns --align --exon-numbers --colors --utr-lengths
                --no-summary --tree --cladogram --support --features --feature-coords --id-map
                --max-evalue $common" -- "$cur"))
            ;;
        import)
            COMPREPLY=($(compgen -W "--output -o --genes --transcripts --exons --noncoding
                --input-format $common" -- "$cur"))
            ;;
        *)
            COMPREPLY=($(compgen -W '--summary --export --format --output -o --outdir --zoom
                --dpi --scale --legend --strand --fit-names --style --width --height --page --font-size --long-names
                --scale-bar --shorten-introns --align --exon-numbers --colors --utr-lengths
                --no-summary --threads --quiet -q --help -h --version --import --genes
                --transcripts --exons --noncoding --input-format --tree --cladogram --support --features
                --feature-coords --id-map --max-evalue' -- "$cur"))
            ;;
        esac
        return
    fi
    if ((cword == 1)); then
        _filedir
        COMPREPLY+=($(compgen -W 'summary draw import' -- "$cur"))
        return
    fi
    _filedir
}
complete -F _quorvel quorvel
