#!/bin/sh
# test_launcher.sh LAUNCHER_TEMPLATE: what the launcher copies from the demo folder into a
# player's game folder that holds some of the files already, and where it starts the game when
# that folder cannot be made or filled. The game it starts only notes the folder it runs in.
set -eu
template=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/demo/DATA/1"
echo demo-names >"$work/demo/DATA/Name.txt"
echo demo-counts >"$work/demo/DATA/Record.txt"
echo demo-picture >"$work/demo/DATA/1/1.jpg"
printf '#!/bin/sh\npwd >"%s/started-in"\n' "$work" >"$work/game"
chmod +x "$work/game"
sed -e "s|@TRILADA_DEMO_FULL_DIR@|$work/demo|" -e "s|@TRILADA_GAME_FULL_PATH@|$work/game|" \
    "$template" >"$work/launcher"

passes=0
failures=0
# check CASE PLAYER_FILES EXPECTED: the player's folder holds PLAYER_FILES (each written with
# the word "own") before the launcher runs, and the files "Name.txt Record.txt 1/1.jpg" hold
# EXPECTED after it, "-" for a missing file.
check()
{
    home=$work/$1
    folder=$home/.local/share/trilada/DATA
    mkdir -p "$folder/1"
    for file in $2; do
        echo own >"$folder/$file"
    done
    env -u XDG_DATA_HOME HOME="$home" sh "$work/launcher"
    found=
    [ "$(cat "$work/started-in")" = "${folder%/DATA}" ] || found="not started in the game folder"
    for file in Name.txt Record.txt 1/1.jpg; do
        if [ -e "$folder/$file" ]; then
            found="$found $(cat "$folder/$file")"
        else
            found="$found -"
        fi
    done
    if [ "$found" != " $3" ]; then
        echo "FAIL $1: expected '$3', found '${found# }'"
        failures=$((failures + 1))
    else
        echo "PASS $1"
        passes=$((passes + 1))
    fi
}

check "an empty folder gets the demo's pair" "" "demo-names demo-counts demo-picture"
check "names of the player's own get no demo counts" "Name.txt" "own - demo-picture"
check "counts of the player's own get no demo names" "Record.txt" "- own demo-picture"
check "a pair of the player's own stays" "Name.txt Record.txt 1/1.jpg" "own own own"

# A dangling link counts as the player's file: the pair is not copied beside it.
home=$work/link
mkdir -p "$home/.local/share/trilada/DATA"
ln -s "$work/nowhere" "$home/.local/share/trilada/DATA/Name.txt"
env -u XDG_DATA_HOME HOME="$home" sh "$work/launcher"
if [ -e "$home/.local/share/trilada/DATA/Record.txt" ]; then
    echo "FAIL a dangling Name.txt link: the demo's Record.txt was copied beside it"
    failures=$((failures + 1))
else
    echo "PASS a dangling Name.txt link keeps the demo's pair out"
    passes=$((passes + 1))
fi

# check_demo_start CASE HOME: the game folder below HOME cannot be made or filled; the game
# still starts, in the demo folder, and the launcher says why on stderr. Each HOME here is one
# that even root cannot write, as the tests may run as root.
check_demo_start()
{
    rm -f "$work/started-in"
    if ! env -u XDG_DATA_HOME HOME="$2" sh "$work/launcher" 2>"$work/launcher-errors"; then
        echo "FAIL $1: the launcher failed: $(cat "$work/launcher-errors")"
        failures=$((failures + 1))
    elif [ "$(cat "$work/started-in" 2>/dev/null)" != "$work/demo" ]; then
        echo "FAIL $1: the game was not started in the demo folder"
        failures=$((failures + 1))
    elif ! grep -q "playing in $work/demo instead" "$work/launcher-errors"; then
        echo "FAIL $1: the launcher did not say why: $(cat "$work/launcher-errors")"
        failures=$((failures + 1))
    else
        echo "PASS $1"
        passes=$((passes + 1))
    fi
}

echo "a file, not a folder" >"$work/home-file"
check_demo_start "a home below a file: the folder cannot be made" "$work/home-file/home"
mkdir -p "$work/blocked/.local/share/trilada/DATA"
echo "a file in the way of the pictures' folder" >"$work/blocked/.local/share/trilada/DATA/1"
check_demo_start "a game folder whose pictures cannot be copied" "$work/blocked"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
