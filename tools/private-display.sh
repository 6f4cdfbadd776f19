# Sourced by the scripts that run the game on a screen of their own.
#
# start_private_display WORK_FOLDER: starts Xvfb on the first free display number, exports
# DISPLAY, and adds the server's id to the caller's `processes`. Returns once the server answers
# a client, or calls the caller's `fail`.
#
# -noreset: by default the server resets itself each time its last client leaves, and a client
# that connects during the reset can be turned away. Our scripts ask the screen with one short
# xdotool or xprop call after another while the game is starting, so without it the game's own
# connection can fall into such a reset.
start_private_display()
{
    local work=$1
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$work/display" 2>"$work/xvfb.log" &
    processes+=($!)
    local server=$!
    # The number is written once the server accepts connections; its line ends with the write.
    for _ in $(seq 150); do
        (($(wc -l <"$work/display"))) && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    (($(wc -l <"$work/display"))) || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=:$(head -n 1 "$work/display")
    for _ in $(seq 100); do
        xprop -root >/dev/null 2>&1 && return
        sleep 0.1
    done
    fail "Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
}
