#!/bin/bash
# Makes a signed copy of a maker's site folder for one release: copies SITE-DIR to OUT-DIR (which
# must not exist yet), writes the version into version/download/new.txt for the about window, and
# signs the copy's version/download/config.txt together with the file that its second field
# names, with `kestrup-sign release`, which writes config.txt.sig beside it. SITE-DIR itself is
# never written.
#
#   sign-site.sh PRIVATE-KEY-FILE VERSION OUT-DIR [SITE-DIR [KESTRUP-SIGN]]
#
# SITE-DIR defaults to the repository's site/ folder, KESTRUP-SIGN to build/bin/kestrup-sign.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [[ $# -lt 3 || $# -gt 5 ]]; then
    echo "usage: $0 PRIVATE-KEY-FILE VERSION OUT-DIR [SITE-DIR [KESTRUP-SIGN]]" >&2
    exit 2
fi
key=$1
version=$2
out=$3
site=${4:-$root/site}
sign_tool=${5:-$root/build/bin/kestrup-sign}

[[ -x $sign_tool ]] || {
    echo "sign-site: no $sign_tool; build it first: cmake --build build --target kestrup-sign" >&2
    exit 1
}
[[ ! -e $out ]] || {
    echo "sign-site: $out already exists; name a new folder for the signed copy" >&2
    exit 1
}
cp -r "$site" "$out"
download=$out/version/download
config=$download/config.txt
name=$(cut -d'|' -f2 "$config")
if [[ -z $name || $name == .* || $name == */* || $name == *\\* || $name == *:* ]]; then
    echo "sign-site: '$name' is not a plain file name" >&2
    exit 1
fi
printf 'v%s' "$version" >"$download/new.txt"
"$sign_tool" release "$key" "$version" "$config" "$download/$name"
