#!/usr/bin/env bash
# Recreates the test signing authority: a root that the simulated PC trusts and the maker's signing
# certificate issued by it. The keys are test keys: they protect nothing and are checked in so that every
# build signs with the same authority. Usage: make-authority.sh OUT_DIR [extra signer spec...]
#   extra signer spec: NAME:SUBJECT  (issued by the same root, e.g. other:/CN=Other/O=Other Maker Ltd)
#   NAME:SUBJECT:selfroot            (issued by a root of its own that nobody trusts)
set -euo pipefail
out=$1
shift
mkdir -p "$out"
cd "$out"
days=36500
ext=$(mktemp)
trap 'rm -f "$ext"' EXIT
printf 'basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >"$ext"

make_root() { # name subject
  openssl ecparam -name prime256v1 -genkey -noout -out "$1.key"
  openssl req -new -x509 -key "$1.key" -subj "$2" -days $days -sha256 \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign -out "$1.pem"
}
make_signer() { # name subject issuer
  openssl ecparam -name prime256v1 -genkey -noout -out "$1.key"
  openssl req -new -key "$1.key" -subj "$2" -out "$1.csr"
  openssl x509 -req -in "$1.csr" -CA "$3.pem" -CAkey "$3.key" -CAcreateserial -days $days -sha256 \
    -extfile "$ext" -out "$1.pem"
  rm -f "$1.csr" "$3.srl"
}

if [ ! -f root.pem ]; then
  make_root root "/CN=Tunemark Test Root/O=Tunemark Test Authority"
  make_signer maker "/CN=Valmorcorp/O=Valmorcorp, Inc." root
fi
for spec in "$@"; do
  IFS=: read -r name subject mode <<<"$spec"
  if [ "${mode:-}" = selfroot ]; then
    make_root "$name-root" "/CN=Untrusted Root/O=Nobody"
    make_signer "$name" "$subject" "$name-root"
  else
    make_signer "$name" "$subject" root
  fi
done
