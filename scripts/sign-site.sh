#!/bin/bash
# Signs the update of a maker's site folder: the file that config.txt names (its second field,
# in version/download/) is signed with the private key, and the signature becomes the sixth
# field of config.txt, replacing one that was there.
#
#   sign-site.sh PRIVATE-KEY-FILE [SITE-DIR [KESTRUP-SIGN]]
#
# SITE-DIR defaults to the repository's site/ folder, KESTRUP-SIGN to build/bin/kestrup-sign.
# The signed config.txt of the sample site is for trying the update; do not commit it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [[ $# -lt 1 || $# -gt 3 ]]; then
    echo "usage: $0 PRIVATE-KEY-FILE [SITE-DIR [KESTRUP-SIGN]]" >&2
    exit 2
fi
key=$1
site=${2:-$root/site}
sign_tool=${3:-$root/build/bin/kestrup-sign}
config=$site/version/download/config.txt

[[ -x $sign_tool ]] || {
    echo "sign-site: no $sign_tool; build it first: cmake --build build --target kestrup-sign" >&2
    exit 1
}
content=$(<"$config")
if [[ $content == *$'\n'* ]]; then
    echo "sign-site: $config must be one line" >&2
    exit 1
fi
IFS='|' read -r -a fields <<<"$content"
if ((${#fields[@]} < 5)); then
    echo "sign-site: $config has fewer than five fields" >&2
    exit 1
fi
name=${fields[1]}
if [[ -z $name || $name == . || $name == .. || $name == */* || $name == *\\* || $name == *:* ]]; then
    echo "sign-site: '$name' is not a plain file name" >&2
    exit 1
fi
signature=$("$sign_tool" sign "$key" "$site/version/download/$name")
printf '%s|%s|%s|%s|%s|%s' "${fields[@]:0:5}" "$signature" >"$config"
echo "sign-site: signed $name; the signature is the sixth field of $config"
