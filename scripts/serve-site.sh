#!/bin/bash
# Serves the maker's web site from a folder with lighttpd on 127.0.0.1, in the background.
#
#   serve-site.sh start PORT [DIR]   DIR defaults to the repository's site/ folder
#   serve-site.sh stop PORT
#
# TOLVANE_SITE_KBYTES_PER_SECOND, when set, limits each connection to that many KiB a second, so
# that a download on 127.0.0.1 lasts long enough to be watched, paused or cut.
#
# The configuration, pid file and logs live in a state folder of their own per port, so that
# no system configuration is read or changed and several sites can run side by side.
set -euo pipefail

usage() {
    echo "usage: $0 start PORT [DIR] | stop PORT" >&2
    exit 2
}

[[ $# -ge 2 ]] || usage
command=$1
port=$2
if [[ ! $port =~ ^[0-9]{1,5}$ ]] || ((10#$port < 1 || 10#$port > 65535)); then
    usage
fi

state_dir="${TMPDIR:-/tmp}/tolvane-site-$port"
pid_file="$state_dir/lighttpd.pid"

running_pid() {
    [[ -s $pid_file ]] || return 1
    local pid
    pid=$(<"$pid_file")
    kill -0 "$pid" 2>/dev/null || return 1
    echo "$pid"
}

answers() {
    # bash's own TCP client, so that no HTTP client needs to be installed
    local reply
    exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
    printf 'HEAD / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
    read -r -t 2 reply <&3 || true
    exec 3<&- 3>&-
    [[ $reply == HTTP/1.* ]]
}

stop() {
    local pid
    if pid=$(running_pid); then
        kill "$pid"
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            echo "serve-site: lighttpd ($pid) on port $port did not stop" >&2
            return 1
        fi
    fi
    rm -rf "$state_dir"
}

start() {
    local site_dir=$1
    if [[ ! -d $site_dir ]]; then
        echo "serve-site: no folder $site_dir" >&2
        exit 1
    fi
    site_dir=$(cd "$site_dir" && pwd)
    local lighttpd
    lighttpd=$(PATH="$PATH:/usr/sbin:/sbin" command -v lighttpd) || {
        echo "serve-site: lighttpd is not installed (apt-get install lighttpd)" >&2
        exit 1
    }

    local throttle=${TOLVANE_SITE_KBYTES_PER_SECOND:-0}
    if [[ ! $throttle =~ ^[0-9]{1,7}$ ]]; then
        echo "serve-site: TOLVANE_SITE_KBYTES_PER_SECOND must be a number of KiB" >&2
        exit 2
    fi

    stop
    mkdir -p "$state_dir"
    # No server.username: run as root, lighttpd keeps the rights it was started with and only
    # binds to the loopback address.
    cat >"$state_dir/lighttpd.conf" <<CONF
server.document-root = "$site_dir"
server.bind = "127.0.0.1"
server.port = $port
server.pid-file = "$pid_file"
server.errorlog = "$state_dir/error.log"
server.upload-dirs = ( "$state_dir" )
connection.kbytes-per-second = $((10#$throttle))
server.modules = ( "mod_indexfile", "mod_staticfile" )
index-file.names = ( "index.html" )
mimetype.assign = (
    ".html" => "text/html; charset=utf-8",
    ".txt" => "text/plain",
    "" => "application/octet-stream"
)
CONF
    if ! "$lighttpd" -tt -f "$state_dir/lighttpd.conf" >/dev/null \
        || ! "$lighttpd" -f "$state_dir/lighttpd.conf"; then
        echo "serve-site: lighttpd could not start on port $port" >&2
        rm -rf "$state_dir"
        exit 1
    fi

    # generous: a loaded machine may take a while to start it
    for _ in $(seq 600); do
        if answers 2>/dev/null; then
            echo "serve-site: $site_dir on http://127.0.0.1:$port"
            return 0
        fi
        sleep 0.1
    done
    echo "serve-site: lighttpd on port $port does not answer; see $state_dir/error.log" >&2
    cat "$state_dir/error.log" >&2 || true
    stop
    exit 1
}

case $command in
start)
    [[ $# -le 3 ]] || usage
    start "${3:-$(dirname "$0")/../site}"
    ;;
stop)
    [[ $# -eq 2 ]] || usage
    stop
    ;;
*)
    usage
    ;;
esac
