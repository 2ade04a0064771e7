#!/usr/bin/env bash
# Builds the project and starts the payroll program Tavenor.
set -euo pipefail
cd "$(dirname "$0")"
scripts/build.sh
if [ -x build/bin/Tavenor ]; then
  exec build/bin/Tavenor
fi
echo "Built into build/bin: $(ls build/bin | tr '\n' ' ')"
