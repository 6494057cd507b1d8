#!/usr/bin/env bash
# Prepares a throw-away Wine prefix for the program and its tests, and keeps a wineserver running for it.
#
#   tools/wine-prefix.sh PREFIX headless|display [LETTER=FOLDER ...]
#
# headless: windows are created without a display (tests). display: windows go to $DISPLAY inside a
# virtual desktop, so that maximizing and title bars work without a window manager.
# Each LETTER=FOLDER maps a removable drive (a memory card reader) to a folder; LETTER:hd=FOLDER maps
# a fixed drive.
set -euo pipefail

prefix=$1
mode=$2
shift 2

export WINEPREFIX=$prefix
export WINEDEBUG=-all
# No Mono or Gecko: the program needs neither, and their installers would ask on first boot.
export WINEDLLOVERRIDES="mscoree=;mshtml="

write_registry() {
    echo 'Windows Registry Editor Version 5.00'
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
    for face in 'ＭＳ Ｐゴシック' 'ＭＳ ゴシック' 'MS UI Gothic' 'MS Shell Dlg' 'MS Shell Dlg 2' 'Tahoma' 'MS Sans Serif'; do
        echo "\"$face\"=\"IPAPGothic\""
    done
    echo
    # The caption buttons are drawn with the symbol font, which Debian's Wine keeps in a folder the
    # prefix does not search: without it they come out as the letters that stand for the symbols.
    echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]'
    echo "\"Marlett (TrueType)\"=\"Z:${marlett//\//\\\\}\""
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\Drivers]'
    if [ "$mode" = headless ]; then
        echo '"Graphics"="null"'
    else
        echo '"Graphics"=-'
    fi
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\Explorer]'
    if [ "$mode" = display ]; then
        echo '"Desktop"="Default"'
        echo
        echo '[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]'
        echo '"Default"="1280x960"'
    else
        echo '"Desktop"=-'
    fi
    echo
    # A crashing program ends at once with its exception, instead of waiting in the debugger.
    echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]'
    echo '"Auto"="1"'
    echo '"Debugger"=""'
    echo
    echo '[HKEY_LOCAL_MACHINE\Software\Wine\Drives]'
    for mapping in "$@"; do
        local drive=${mapping%%=*}
        local type=floppy
        [[ $drive == *:* ]] && type=${drive#*:}
        echo "\"${drive%%:*}:\"=\"$type\"" | tr '[:upper:]' '[:lower:]'
    done
}

prepare() {
    if [ ! -f "$prefix/system.reg" ]; then
        wineboot -i
    fi
    local reg=$prefix/settings.reg
    write_registry "$@" | iconv -f UTF-8 -t UTF-16 >"$reg"
    wine regedit /S "$(winepath -w "$reg")"

    for mapping in "$@"; do
        local drive=${mapping%%=*}
        local letter=${drive%%:*}
        local folder=${mapping#*=}
        mkdir -p "$folder"
        ln -sfn "$(realpath "$folder")" "$prefix/dosdevices/${letter,,}:"
    done
    # Drive types and settings take effect in a fresh server, which stays up for the programs to come.
    wineserver -k || true
    wineserver -p
}

# Wine's own symbol font, from Debian's package of Wine's fonts.
marlett=$(dpkg -L fonts-wine | grep -m1 '/marlett\.ttf$') || {
    echo "wine-prefix.sh: the package fonts-wine holds no marlett.ttf" >&2
    exit 1
}

mkdir -p "$prefix"
# Whatever Wine starts (the server, its device helpers) outlives this script and inherits the streams
# of the shell that starts it: give those a log file, never the caller's pipe, or the caller waits
# for them forever.
log=$prefix/setup.log
if ! (prepare "$@") </dev/null >"$log" 2>&1; then
    cat "$log" >&2
    echo "wine-prefix.sh: preparing $prefix failed" >&2
    exit 1
fi
