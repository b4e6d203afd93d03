#!/usr/bin/env bash
# Starts private mail servers for the tests on 127.0.0.1, everything under STATE_DIR:
#   Dovecot: POP3 (STLS offered) and POP3 over TLS, LMTP delivery into Maildirs, logins checked
#            against a passwd-file, no delay after a failed login;
#   Postfix: SMTP with optional STARTTLS, SMTP that demands STARTTLS and AUTH before it takes
#            mail, and SMTP over TLS from the first byte. It hands every message to Dovecot over
#            LMTP and checks passwords through Dovecot, so only Dovecot writes the mailbox.
# A self-signed CA signs the servers' certificate (127.0.0.1 and localhost). The ports, the CA
# file and the account go to STATE_DIR/servers.env as KEY=value lines. Runs as root: both
# servers drop to their own users. Nothing outside STATE_DIR is changed, except that folders
# above it are made traversable when they are not.
#   start.sh STATE_DIR
set -euo pipefail
state=$(realpath -m "${1:?state folder}")
here=$(dirname "$(realpath "$0")")

# Servers left over from an interrupted run are replaced.
"$here/stop.sh" "$state"
rm -rf "$state"
mkdir -p "$state"

# Postfix and Dovecot's workers run as other users: each folder above the state must let them
# through. The one change made outside the state folder, and said so.
dir=$state
while [[ $dir != / ]]; do
    if [[ $(stat -c %A "$dir") != *[xt] ]]; then
        echo "making $dir traversable for the mail servers' users" >&2
        chmod o+x "$dir"
    fi
    dir=$(dirname "$dir")
done

user=test
password=quillan-test-pass
domain=example.test
mail_uid=5000

# A port nobody listens on. Another program may take it before the servers do; the start
# then fails loudly rather than the tests meeting a stranger.
used_ports=" "
free_port() {
    local port
    while true; do
        port=$((20000 + RANDOM % 20000))
        [[ $used_ports == *" $port "* ]] && continue
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            used_ports+="$port "
            echo "$port"
            return
        fi
    done
}
pop3_port=$(free_port)
pop3s_port=$(free_port)
smtp_port=$(free_port)
submission_port=$(free_port)
smtps_port=$(free_port)

# Certificates: a CA the tests trust, and the servers' certificate signed by it.
tls=$state/tls
mkdir -p "$tls"
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=Quillan test CA" \
    -keyout "$tls/ca.key" -out "$tls/ca.crt" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" \
    -keyout "$tls/server.key" -out "$tls/server.csr" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' >"$tls/server.ext"
openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.crt" -CAkey "$tls/ca.key" -CAcreateserial \
    -days 30 -extfile "$tls/server.ext" -out "$tls/server.crt" 2>/dev/null
chmod 644 "$tls/server.key"

# Dovecot.
dove=$state/dovecot
mkdir -p "$dove/run" "$dove/state" "$state/mailhome/$user"
chown -R "$mail_uid:$mail_uid" "$state/mailhome"
printf '%s:{PLAIN}%s:%s:%s::%s\n' "$user" "$password" "$mail_uid" "$mail_uid" "$state/mailhome/$user" >"$dove/users"
chmod 644 "$dove/users"
cat >"$dove/dovecot.conf" <<CONF
base_dir = $dove/run
state_dir = $dove/state
log_path = $dove/dovecot.log
listen = 127.0.0.1
protocols = pop3 lmtp
ssl = yes
ssl_cert = <$tls/server.crt
ssl_key = <$tls/server.key
ssl_dh = </usr/share/dovecot/dh.pem
disable_plaintext_auth = no
auth_mechanisms = plain login
auth_failure_delay = 0
mail_location = maildir:~/Maildir
postmaster_address = postmaster@$domain
pop3_uidl_format = %08Xu%08Xv
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%n $dove/users
}
userdb {
  driver = passwd-file
  args = username_format=%n $dove/users
}
service pop3-login {
  inet_listener pop3 {
    port = $pop3_port
  }
  inet_listener pop3s {
    port = $pop3s_port
    ssl = yes
  }
}
service lmtp {
  unix_listener lmtp {
    mode = 0666
  }
}
service auth {
  unix_listener auth-postfix {
    mode = 0666
  }
}
CONF
# The servers must not hold on to the caller's output, or whoever waits for it (ctest) waits forever.
dovecot -c "$dove/dovecot.conf" </dev/null >>"$state/start.err" 2>&1

# Postfix, a private instance.
pf=$state/postfix
mkdir -p "$pf/conf" "$pf/queue" "$pf/data"
chown postfix "$pf/data"
printf '%s OK\n' "$user@$domain" >"$pf/conf/mailboxes"
cat >"$pf/conf/main.cf" <<CONF
compatibility_level = 3.6
queue_directory = $pf/queue
data_directory = $pf/data
maillog_file = $pf/postfix.log
maillog_file_prefixes = $pf
myhostname = mail.$domain
inet_interfaces = 127.0.0.1
inet_protocols = ipv4
mydestination =
mynetworks = 127.0.0.0/8
virtual_mailbox_domains = $domain
virtual_mailbox_maps = texthash:$pf/conf/mailboxes
virtual_transport = lmtp:unix:$dove/run/lmtp
default_transport = error:only the test domain is served
smtpd_tls_cert_file = $tls/server.crt
smtpd_tls_key_file = $tls/server.key
smtpd_tls_security_level = may
smtpd_sasl_type = dovecot
smtpd_sasl_path = $dove/run/auth-postfix
smtpd_sasl_auth_enable = yes
smtpd_relay_restrictions = permit_mynetworks, permit_sasl_authenticated, reject_unauth_destination
CONF
cat >"$pf/conf/master.cf" <<CONF
$smtp_port inet n - n - - smtpd
$submission_port inet n - n - - smtpd
  -o smtpd_tls_security_level=encrypt
  -o smtpd_tls_auth_only=yes
  -o smtpd_relay_restrictions=permit_sasl_authenticated,reject
  -o smtpd_recipient_restrictions=permit_sasl_authenticated,reject
$smtps_port inet n - n - - smtpd
  -o smtpd_tls_wrappermode=yes
  -o smtpd_relay_restrictions=permit_sasl_authenticated,reject
  -o smtpd_recipient_restrictions=permit_sasl_authenticated,reject
pickup unix n - n 60 1 pickup
cleanup unix n - n - 0 cleanup
qmgr unix n - n 300 1 qmgr
tlsmgr unix - - n 1000? 1 tlsmgr
rewrite unix - - n - - trivial-rewrite
bounce unix - - n - 0 bounce
defer unix - - n - 0 bounce
trace unix - - n - 0 bounce
verify unix - - n - 1 verify
flush unix n - n 1000? 0 flush
proxymap unix - - n - - proxymap
smtp unix - - n - - smtp
relay unix - - n - - smtp
showq unix n - n - - showq
error unix - - n - - error
retry unix - - n - - error
discard unix - - n - - discard
lmtp unix - - n - - lmtp
anvil unix - - n - 1 anvil
scache unix - - n - 1 scache
postlog unix-dgram n - n - 1 postlogd
CONF
postfix -c "$pf/conf" start </dev/null >>"$state/start.err" 2>&1

# Dovecot counts failed logins from 127.0.0.1 and slows later ones; the tests fail logins on
# purpose, so that memory starts empty.
rm -f "$dove/run/anvil-auth-penalty"

wait_for_port() {
    for _ in $(seq 1 100); do
        if (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; then
            return 0
        fi
        sleep 0.05
    done
    echo "nothing listens on port $1; see $state/start.err and the servers' logs" >&2
    exit 1
}
for port in "$pop3_port" "$pop3s_port" "$smtp_port" "$submission_port" "$smtps_port"; do
    wait_for_port "$port"
done

cat >"$state/servers.env" <<ENV
POP3_PORT=$pop3_port
POP3S_PORT=$pop3s_port
SMTP_PORT=$smtp_port
SUBMISSION_PORT=$submission_port
SMTPS_PORT=$smtps_port
MAILDIR=$state/mailhome/$user/Maildir
CA_FILE=$tls/ca.crt
USER=$user
PASSWORD=$password
ADDRESS=$user@$domain
ENV
