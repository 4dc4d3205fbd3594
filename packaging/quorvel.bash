# bash completion for quorvel

_quorvel() {
    local cur prev words cword
    _init_completion || return

    case $prev in
    --summary)
        _filedir
        return
        ;;
    --zoom)
        COMPREPLY=($(compgen -W '50 100 150 200 400' -- "$cur"))
        return
        ;;
    esac

    # The word after --export names the picture; the one after that, the records.
    if [[ $cword -ge 2 && ${words[cword - 2]} == --export && $prev != -* ]]; then
        _filedir
        return
    fi
    if [[ $prev == --export ]]; then
        _filedir '@(png|jpg|jpeg|bmp|emf)'
        return
    fi

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--summary --export --zoom --help --version' -- "$cur"))
        return
    fi
    _filedir
}
complete -F _quorvel quorvel
