#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The ifenum authors
# Build a scenario's interfaces in this network namespace from its ip batch
# SETUP.ip: the ip lines through ip -batch, then the lines that start with
# "ip " or "ethtool " through the shell (ip cannot set a link speed, and a
# batch cannot hold a control byte).  Everything it prints goes to stderr.
# Usage: configure.sh SETUP
set -e
setup=$(dirname "$0")/$1.ip
{ grep -v '^ip \|^ethtool ' "$setup" | ip -batch -; grep '^ip \|^ethtool ' "$setup" | sh -e; } >&2
