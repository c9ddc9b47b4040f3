#!/bin/sh
# A desktop for the end-to-end tests, started headless as its users run it (docs/testing.md).
# desktop.sh NAME DIR [ENTRY PROGRAM]: starts NAME (weston, gnome, kwin, sway, labwc or xfce) with
#   DIR as its home and runtime folder, the desktop entry installed for its user (its Exec running
#   a copy of the program), writes the X display the program is to use to DIR/display once the
#   desktop is ready, and runs until killed.
# desktop.sh NAME DIR shot [N]: prints what the compositor shows on its (Nth) output, as a PPM.
# desktop.sh NAME DIR run PROGRAM...: runs the program as the desktop's user, as its users do.
# desktop.sh NAME DIR launch ENTRY PROGRAM...: starts it through the desktop's own launcher
#   (GLib's on labwc), from a copy of the desktop entry whose Exec runs it, and ends.
# desktop.sh NAME DIR identity: prints what the desktop knows of the window "Hello World".
set -eu
name=$1 dir=$2
outer=$(cat "$dir/outer" 2>/dev/null || :)  # the X server a desktop runs on, if any
[ -z "${BOUNCE_OUTPUTS:-}" ] || [ "$name" = sway ] || [ "$name" = gnome ] || [ "$name" = kwin ] ||
    { echo "desktop.sh: BOUNCE_OUTPUTS is for sway, gnome and kwin, not $name" >&2 && exit 2; }
# outputs physical|logical: for each output of BOUNCE_OUTPUTS (each MODE or MODE:SCALE, from left
# to right) its number, left edge (in its pixels, or in the compositor's logical ones), mode, scale.
outputs() {
    n=0 x=0
    for output in ${BOUNCE_OUTPUTS:-1280x1024}; do
        mode=${output%:*} && scale=${output#"$mode"} && scale=${scale#:} && n=$((n + 1))
        echo "$n $x ${mode%x*} ${mode#*x} ${scale:=1}"
        [ "$1" = logical ] || scale=1
        x=$((x + ${mode%x*} / scale))
    done
}
# The folder of X's sockets, which a booted system makes at its start and a container may not:
# mutter will not make it.
mkdir -p -m 1777 /tmp/.X11-unix
# Desktops refuse root (sway) or warn about it in a notification that stays (GNOME).
# nobody may not reach this tree or the program (under /root, say): it runs copies.
if [ "$(id -u)" = 0 ]; then
    chown nobody: "$dir"
    case ${3:-} in
    /*) cp "$3" "$4" "$dir" && set -- "$1" "$2" "$dir/${3##*/}" "$dir/${4##*/}" ;;
    esac
    [ -e "$dir/desktop.sh" ] || cp "$0" "$dir/desktop.sh"
    if [ "${3:-}" = run ] || [ "${3:-}" = launch ]; then
        mode=$3 entry= && shift 3
        [ "$mode" = run ] || { entry=$dir/${1##*/} && cp "$1" "$entry" && shift; }
        # Under its own name, by which the tests know it once a launcher has started it.
        program=$(mktemp -d "$dir/program.XXXXXX") && chmod 755 "$program"
        program=$program/${1##*/} && cp "$1" "$program"
        shift && set -- "$name" "$dir" "$mode" ${entry:+"$entry"} "$program" "$@"
    fi
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$dir/desktop.sh" "$@"
fi
export HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir/config" WAYLAND_DISPLAY=wayland-9
export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/bus" DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/system"
export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman

# GNOME's Xwayland takes the cookie that mutter writes.
cookie() {
    for auth in "$dir"/.mutter-Xwaylandauth.*; do
        [ ! -e "$auth" ] || export XAUTHORITY="$auth"
    done
}
cookie
[ "${3:-}" != run ] || { shift 3 && exec "$@"; }
# install_entry ENTRY PROGRAM...: the entry where launchers look for it, its Exec running the
# program (a desktop takes no entry whose program it cannot find).
install_entry() {
    entry=$dir/.local/share/applications/${1##*/} && source=$1 && shift
    mkdir -p "${entry%/*}" && sed "s|^Exec=.*|Exec=$*|" "$source" >"$entry"
}
case ${3:-} in
/*) install_entry "$3" "$4" ;;
shot | identity) [ ! -e "$dir/wayland" ] || WAYLAND_DISPLAY=$(cat "$dir/wayland") ;;
esac
if [ "${3:-}" = launch ]; then
    shift 3 && install_entry "$@"
    case "$name" in
    gnome) exec gio launch "$entry" ;;
    kwin) QT_LOGGING_RULES='*=false' exec kioclient exec "$entry" ;;
    # sway 1.12 keeps what it starts as its child, where earlier ones let it go: let go here.
    sway) exec swaymsg -q -s "$(echo "$dir"/sway-ipc.*)" \
        exec "$(sed -n 's/^Exec=//p' "$entry") &" ;;
    # GTK asks for an accessibility bus, which the test session has not, and says so.
    xfce) NO_AT_BRIDGE=1 exec exo-open "$entry" ;;
    labwc) exec gio launch "$entry" ;;
    *) echo "desktop.sh: no launcher of $name's is tried" >&2 && exit 2 ;;
    esac
fi
# shell INTERFACE METHOD ARGUMENTS: prints what GNOME Shell's org.gnome.Shell.INTERFACE answers,
# asked as its portal's backend: GNOME answers these only a few callers (GNOME 50 not even its
# own gnome-screenshot).
shell() {
    gjs -c "const {Gio, GLib} = imports.gi, bus = Gio.DBus.session, shell = 'org.gnome.Shell.$1';
        bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
            'RequestName', new GLib.Variant('(su)', ['org.freedesktop.impl.portal.desktop.gnome',
            0]), null, 0, -1, null);
        print(bus.call_sync(shell, '/org/gnome/Shell/$1', shell, '$2', $3, null, 0, -1, null)
            .print(true));"
}
if [ "${3:-}" = identity ]; then
    case "$name" in
    gnome) shell Introspect GetWindows null ;;
    # A script of KWin's own prints what it knows of each window into its log (KWin 5 hands
    # the class out as bytes).
    kwin) echo 'const text = (t) => typeof t === "string" ? t : String.fromCharCode(...new
        Uint8Array(t)); for (const w of workspace.windowList ? workspace.windowList() :
        workspace.clientList())
        print("window " + w.caption + ": " + text(w.resourceName) + " " +
        text(w.resourceClass) + " of " + w.desktopFileName);' >"$dir/identity.js"
        id=$(gdbus call --session --dest org.kde.KWin --object-path /Scripting --method \
            org.kde.kwin.Scripting.loadScript "$dir/identity.js" identity | tr -d -c 0-9)
        for script in "/Scripting/Script$id" "/$id"; do gdbus call --session --dest org.kde.KWin \
            --object-path "$script" --method org.kde.kwin.Script.run >/dev/null 2>&1 || :; done
        for _ in $(seq 100); do grep -q 'window Hello World' "$dir/log" && break; sleep 0.05; done
        grep 'window ' "$dir/log" ;;
    sway) swaymsg -s "$(echo "$dir"/sway-ipc.*)" -t get_tree | tr -d ' \n' ;;
    labwc) wlrctl toplevel list ;;
    xfce) xprop -display "$outer" -name "Hello World" WM_CLASS _NET_WM_ICON |
        grep -E '^WM_CLASS|Icon \(' ;;
    esac
    exit
fi
if [ "${3:-}" = shot ]; then
    case "$name" in
    # GNOME takes the area in logical units, or in its interface's scale (the primary monitor's).
    gnome) units=$(cat "$dir/units") && scale=$(outputs "$units" | head -n 1 | cut -d ' ' -f 5)
        set -- $(outputs "$units" | sed -n "${4:-1}p")
        [ "$units" = physical ] || { scale=1 && set -- "$1" "$2" $(($3 / $5)) $(($4 / $5)); }
        shell Screenshot ScreenshotArea "new GLib.Variant('(iiiibs)', [$2 / $scale, 0,
            $3 / $scale, $4 / $scale, false, '$dir/shot.png'])" >/dev/null &&
            pngtopnm "$dir/shot.png" ;;
    # KWin's outputs are windows on its X server, in the order it made them.
    kwin) xwd -display "$outer" -id "$(xwininfo -display "$outer" -root \
        -tree | awk '/"KDE Wayland Compositor/ {print $1}' | sort | sed -n "${4:-1}p")" |
        xwdtopnm 2>/dev/null ;;
    xfce) xwd -root -display "$outer" | xwdtopnm 2>/dev/null ;;
    *) grim -o "HEADLESS-${4:-1}" -t ppm - ;;
    esac
    exit
fi

until_there() { while ! test "$1" "$2"; do sleep 0.05; done; }
until_said() { while ! grep -q "$1" "$dir/log"; do sleep 0.05; done; }
# A session bus, and a stand-in for the system bus that GNOME will not start without.
for bus in bus system; do
    dbus-daemon --session --address="unix:path=$dir/$bus" --nofork --nopidfile &
    until_there -S "$dir/$bus"
done
mkdir -p "$XDG_CONFIG_HOME"
# X servers of the desktop's own, on a free display number.
# -noreset: one resets as its last client leaves, and a client coming meanwhile finds no server,
# as the desktop's first did at times under load, once a probe had come and gone before it.
xvfb() {
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset 3>"$dir/outer.n" \
        >/dev/null 2>&1 &
    until_there -s "$dir/outer.n" && outer=":$(cat "$dir/outer.n")" && echo "$outer" >"$dir/outer"
}
# The Wayland desktops run a command once they are ready; it writes the display's name.
ready="echo \$WAYLAND_DISPLAY >$dir/wayland; echo \$DISPLAY >$dir/display.new"

case "$name" in
weston)
    weston --backend=headless-backend.so --width=1280 --height=1024 --use-pixman --xwayland \
        --socket=$WAYLAND_DISPLAY >"$dir/log" 2>&1 &
    until_said 'xserver listening on display'
    sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$dir/log" >"$dir/display.new"
    ;;
gnome)
    # "Screen Lock disabled" shows once for each user, over any window: this one has seen it.
    mkdir -p "$dir/.local/share/gnome-shell"
    touch "$dir/.local/share/gnome-shell/lock-warning-shown"
    # Its monitors, as a user's settings place them, the first one primary, where windows open.
    # GNOME 50 lays them out in logical units, 43 and 48 in the pixels of each.
    units=logical && [ "$(gnome-shell --version | tr -d -c 0-9 | cut -c 1-2)" -ge 50 ] ||
        units=physical
    echo "$units" >"$dir/units"
    { echo '<monitors version="2"><configuration>'
    outputs "$units" | while read -r n x width height scale; do
        echo "<logicalmonitor><x>$x</x><y>0</y><scale>$scale</scale>"
        [ "$n" != 1 ] || echo "<primary>yes</primary>"
        printf '<monitor><monitorspec><connector>Meta-%d</connector><vendor>MetaVendor</vendor>
            <product>MetaVirtualMonitor</product><serial>0x%02x</serial></monitorspec>
            <mode><width>%d</width><height>%d</height><rate>60.000</rate></mode></monitor>
            </logicalmonitor>\n' $((n - 1)) $((n - 1)) "$width" "$height"
    done
    echo '</configuration></monitors>'; } >"$XDG_CONFIG_HOME/monitors.xml"
    gnome-shell --headless --wayland --wayland-display=$WAYLAND_DISPLAY \
        $(outputs physical | while read -r _ _ width height _; do
            echo "--virtual-monitor ${width}x$height"; done) >"$dir/log" 2>&1 &
    until_said 'GNOME Shell started at'
    sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$dir/log" >"$dir/display.new"
    cookie
    # It starts in its overview, as after a login.
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell --method \
        org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' >/dev/null
    ;;
kwin)
    # Without a GPU's render node KWin 6 offers no screenshots: it runs in windows on an Xvfb, one
    # for each output, whose pictures are what it composited; they share one mode and scale, and
    # openbox lays them out side by side. A copy of it runs without its file capability, which a
    # container may not grant. Its desktop is black: a window of Plasma's blue on each output
    # stands for the wallpaper, shown before the desktop counts as ready: a window mapped later
    # takes the focus from the program's. KWin 6.7 asks the user before it takes an X client's
    # XTest input.
    set -- $(outputs physical | cut -d ' ' -f 3- | sort -u) && count=$(outputs physical | wc -l)
    [ $# = 3 ] || { echo "desktop.sh: KWin's outputs share one mode and scale" >&2 && exit 2; }
    xvfb $((count * ($1 + 10)))x$(($2 + 40)) && cp /usr/bin/kwin_wayland "$dir/kwin_wayland"
    echo '<openbox_config><placement><center>no</center></placement></openbox_config>' \
        >"$dir/openbox.xml"
    DISPLAY=$outer openbox --config-file "$dir/openbox.xml" >>"$dir/log" 2>&1 &
    # Ready once it manages a window: one mapped while it starts may stay unmapped (1 in 10).
    until xlogo -display "$outer" -geometry 1x1 & sleep 0.5 &&
        xprop -display "$outer" -root _NET_CLIENT_LIST | grep -q 0x; do kill $!; done
    kill $!
    printf '[Xwayland]\nXwaylandEisNoPromptApps=e2e_tests\n' >"$XDG_CONFIG_HOME/kwinrc"
    cat >"$dir/wallpaper" <<EOF
root=\$(xwininfo -root) && width=\$((\$(echo "\$root" | sed -n 's/ *Width: //p') / $count))
for n in \$(seq $count -1 1); do
    xlogo -bg '#1d99f3' -fg '#1d99f3' -title wallpaper\$n -geometry \
        \${width}x\$(echo "\$root" | sed -n 's/ *Height: //p')+\$(((n - 1) * width))+0 &
    until xwininfo -name wallpaper\$n 2>&1 | grep -q IsViewable; do sleep 0.05; done
done
# Ready once openbox has shown the outputs too.
for id in \$(xwininfo -display $outer -root -tree | awk '/"KDE Wayland/ {print \$1}'); do
    until xwininfo -display $outer -id \$id | grep -q IsViewable; do sleep 0.05; done
done
$ready
EOF
    QT_LOGGING_RULES='kwin_scripting=true' "$dir/kwin_wayland" --x11-display "$outer" \
        --socket $WAYLAND_DISPLAY --xwayland --width $(($1 / $3)) --height $(($2 / $3)) --scale $3 \
        --output-count "$count" --no-lockscreen "sh $dir/wallpaper" >>"$dir/log" 2>&1 &
    ;;
sway)
    outputs logical | while read -r n x width height scale; do
        echo "output HEADLESS-$n mode ${width}x$height scale $scale pos $x 0 bg #3465a4 solid_color"
    done >"$dir/config/sway"
    # Xwayland forced on: started lazily it ends with its last client, and its access list too.
    # The first output has the focus, where windows open (sway's own choice differs by release).
    # A rule on the class of the window, which sway applies when it is first shown.
    printf '%s\n' 'xwayland force' "exec sh -c 'swaymsg focus output HEADLESS-1 && $ready'" \
        'bar {' 'status_command date' '}' 'for_window [class="^Bounce$"] mark bounce' \
        >>"$dir/config/sway"
    WLR_HEADLESS_OUTPUTS=$(outputs logical | wc -l) sway -c "$dir/config/sway" >"$dir/log" 2>&1 &
    ;;
labwc)
    # It draws the pointer into its picture, where XTest, which moves Xwayland's pointer alone,
    # cannot move it away: its cursors are made blank.
    mkdir -p "$dir/icons/blank/cursors" && ppmmake black 1 1 | pnmtopng -transparent black |
        tee "$dir/blank.png" >/dev/null && echo "1 0 0 $dir/blank.png" |
        xcursorgen - "$dir/icons/blank/cursors/default"
    ln -s default "$dir/icons/blank/cursors/left_ptr"
    XCURSOR_PATH="$dir/icons" XCURSOR_THEME=blank labwc -s \
        "sh -c 'wlr-randr --output HEADLESS-1 --custom-mode 1280x1024 && $ready'" >"$dir/log" 2>&1 &
    ;;
xfce)
    xvfb && export DISPLAY="$outer"
    # Ready once xfwm4 offers full screen (the toolkit only resizes a window started before)
    # and the panel is up.
    xfwm4 --compositor=on >"$dir/log" 2>&1 &
    xfce4-panel >>"$dir/log" 2>&1 &
    until xprop -root _NET_SUPPORTED | grep -q _NET_WM_STATE_FULLSCREEN &&
        xwininfo -root -tree | grep -q '"xfce4-panel"'; do sleep 0.05; done
    echo "$DISPLAY" >"$dir/display.new"
    ;;
esac
until_there -s "$dir/display.new"
# The tests connect as root, or as the desktop's user, whom GNOME's Xwayland asks for a cookie.
DISPLAY=$(cat "$dir/display.new") xhost +si:localuser:root "+si:localuser:$(id -un)" >/dev/null
mv "$dir/display.new" "$dir/display"
wait
