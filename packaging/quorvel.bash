# bash completion for quorvel

_quorvel() {
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
    --export)
        _filedir '@(png|jpg|jpeg|bmp|tif|tiff|svg|pdf|emf)'
        return
        ;;
    -o | --output | --import | --genes)
        _filedir
        return
        ;;
    --transcripts)
        COMPREPLY=($(compgen -W 'longest all' -- "$cur"))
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
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--summary --export --format --output -o --outdir --zoom
            --dpi --scale --legend --strand --fit-names --width --height --page --font-size
            --scale-bar --shorten-introns --quiet -q --help -h --version --import
            --genes --transcripts' -- "$cur"))
        return
    fi
    _filedir
}
complete -F _quorvel quorvel
