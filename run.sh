#!/usr/bin/env bash
# Builds the two programs and what they load (not the tests and benchmarks: ./test.sh builds those) and starts
# the payroll program Tavenor, or with the argument TavenorG the year-end program.
set -euo pipefail
cd "$(dirname "$0")"
program=${1:-Tavenor}
case "$program" in
  Tavenor|TavenorG) ;;
  *) echo "usage: ./run.sh [Tavenor|TavenorG]" >&2; exit 2 ;;
esac
scripts/build.sh tavenor_programs
if [ -x "build/bin/$program" ]; then
  exec "build/bin/$program"
fi
echo "Built into build/bin: $(ls build/bin | tr '\n' ' ')"
