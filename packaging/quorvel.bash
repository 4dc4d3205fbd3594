# bash completion for quorvel

_quorvel() {
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
    --export)
        _filedir '@(png|jpg|jpeg|bmp|tif|tiff|svg|pdf|emf)'
        return
        ;;
    -o | --output | --import | --genes | --colors)
        _filedir
        return
        ;;
    --transcripts)
        COMPREPLY=($(compgen -W 'longest all' -- "$cur"))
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
    --outdir)
        _filedir -d
        return
        ;;
    --format)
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
    --scale)
        COMPREPLY=($(compgen -W '1 2 4 8' -- "$cur"))
        return
        ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--summary --export --format --output -o --outdir --zoom
            --dpi --scale --legend --strand --fit-names --align --exon-numbers --colors --quiet -q --help -h --version --import
            --genes --transcripts --exons' -- "$cur"))
        return
    fi
    _filedir
}
complete -F _quorvel quorvel
