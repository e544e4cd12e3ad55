#!/usr/bin/env bash
# Fails when a folder includes a header of a folder above it. The register program's folders build on
# each other in one direction only (resources, platform, store, base, controls, printing, transfer,
# records, shell); the setup and the uninstaller stand beside them and use only the platform layer.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
    [resources]="resources"
    [platform]="platform resources"
    [store]="store platform resources"
    [base]="base platform resources"
    [controls]="controls base store platform resources"
    [printing]="printing controls base store platform resources"
    [transfer]="transfer controls base store platform resources"
    [records]="records transfer printing controls base store platform resources"
    [shell]="shell records transfer printing controls base store platform resources"
    [setup]="setup platform resources"
    [uninstall]="uninstall setup platform resources"
    [tools]="tools store platform resources"
)

status=0
for folder in "${!allowed[@]}"; do
    [ -d "$folder" ] || continue
    while IFS= read -r line; do
        file=${line%%:*}
        # Matched in the shell itself: a process per include line made this check take minutes on a busy machine.
        [[ $line =~ include[[:space:]]+\"([^/\"]+)/ ]] || continue
        target=${BASH_REMATCH[1]}
        [ -d "$target" ] || continue
        if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
            echo "$file includes $target/, which lies above $folder/ or beside it"
            status=1
        fi
    done < <(grep -rEn --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^/"]+/' "$folder" || true)
done
[ $status -eq 0 ] && echo "Layers point one way."
exit $status
