#!/usr/bin/env bash
# fetch_sources.sh DIR PACKAGE...: unpacks Debian's source packages of the
# browser build's C libraries into DIR, once, through this machine's own apt
# configuration: the mirrors, proxies and keys its sources name, each of its
# `deb` entries asked for its `deb-src` side. Nothing is written to the
# machine's apt directories; the lists go to a directory of their own.
set -euo pipefail
dir=$1
shift
stamp=$dir/fetched
[[ -f $stamp && $(cat "$stamp") == "$*" ]] && exit 0
echo "Fetching Debian sources: $*" >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/parts" "$work/lists/partial" "$work/cache/archives/partial"

# Where this machine's sources are, as apt itself resolves them.
eval "$(apt-config shell source_list Dir::Etc::sourcelist/f source_parts Dir::Etc::sourceparts/d)"

# One-line sources: each deb line also as deb-src (once).
{
    for file in "${source_list:-}" "${source_parts:-/nonexistent}"/*.list; do
        [[ -f $file ]] || continue
        sed -n -E 's/^[[:space:]]*deb(-src)?([[:space:]])/deb-src\2/p' "$file"
    done
} | sort -u >"$work/sources.list"
# deb822 sources: the same stanzas, for sources.
for file in "${source_parts:-/nonexistent}"/*.sources; do
    [[ -f $file ]] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$file" >"$work/parts/$(basename "$file")"
done
if [[ ! -s $work/sources.list ]] && ! compgen -G "$work/parts/*.sources" >/dev/null; then
    echo "fetch_sources: this machine's apt configuration names no sources" >&2
    exit 1
fi

apt=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts="$work/parts"
    -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache"
    -o APT::Sandbox::User=root)
# A source that has no sources index is only noted; the package fetch
# below says if one is really missing.
apt-get "${apt[@]}" update -qq || true
rm -rf "$dir"
mkdir -p "$dir"
# The newest version the sources list, else the next: a mirror may not yet
# (or no longer) hold every version its lists name.
for package in "$@"; do
    fetched=
    for version in $(apt-cache "${apt[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -Vru); do
        if (cd "$dir" && apt-get "${apt[@]}" source -qq --download-only "$package=$version" \
            2>"$work/error"); then
            fetched=$version
            break
        fi
        echo "fetch_sources: $package $version is not to be had here ($(grep -m1 '^E:' "$work/error")); trying an older one" >&2
        rm -f "$dir/${package}_"*
    done
    if [[ -z $fetched ]]; then
        echo "fetch_sources: no source of $package could be fetched through this machine's apt sources" >&2
        exit 1
    fi
done
# apt has checked the files against the archive's signed lists already.
for dsc in "$dir"/*.dsc; do
    (cd "$dir" && dpkg-source --no-check -x --no-copy "$(basename "$dsc")" >/dev/null)
done
echo "$*" >"$stamp"
