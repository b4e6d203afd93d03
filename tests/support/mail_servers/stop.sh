#!/usr/bin/env bash
# Stops the mail servers that start.sh started in STATE_DIR (nothing when none runs).
#   stop.sh STATE_DIR
set -euo pipefail
state=$(realpath -m "${1:?state folder}")

# Only the named program is ever signalled: a stale pid file may name a reused pid.
stop_pid() {
    local pid=$1 name=$2
    [[ $pid =~ ^[0-9]+$ ]] || return 0
    [[ $(cat "/proc/$pid/comm" 2>/dev/null) == "$name" ]] || return 0
    kill -TERM "$pid"
    # Dovecot's master waits for its children, which takes a few seconds.
    for _ in $(seq 1 200); do
        [[ -d /proc/$pid ]] || return 0
        sleep 0.05
    done
    kill -KILL "$pid"
}

if [[ -f $state/postfix/conf/main.cf ]]; then
    postfix -c "$state/postfix/conf" stop >/dev/null 2>&1 || true
    if [[ -f $state/postfix/queue/pid/master.pid ]]; then
        stop_pid "$(tr -d ' ' <"$state/postfix/queue/pid/master.pid")" master
    fi
fi
if [[ -f $state/dovecot/run/master.pid ]]; then
    stop_pid "$(<"$state/dovecot/run/master.pid")" dovecot
fi
exit 0
