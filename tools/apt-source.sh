#!/usr/bin/env bash
# tools/apt-source.sh APT-FOLDER DEST PACKAGE=VERSION...
# Fetches and unpacks Debian source packages into DEST. "apt-get source"
# needs source entries: they are derived from the machine's own binary
# entries into a private apt configuration in APT-FOLDER, so the system's
# apt state is left as it is and no host is named here.
set -euo pipefail
apt_dir=$1 dest=$2
shift 2
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$dest"
: > "$apt_dir/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$apt_dir/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/parts/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::Archives=$apt_dir/archives"
          -o "APT::Sandbox::User=$(id -un)")
echo "Fetching the sources of $*" >&2
apt-get "${apt_opts[@]}" update -qq >&2
(cd "$dest" && apt-get "${apt_opts[@]}" source -qq "$@" >&2)
