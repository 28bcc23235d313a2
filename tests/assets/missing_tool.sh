# Sourced by the asset checks. A check whose tool is missing did not run: it says so and exits 77,
# which ctest shows as a skip (the tests' SKIP_RETURN_CODE). With CI set (to anything but "" or
# "false" or "0") it fails instead, so that CI never passes a check it did not run.
missing_tool() {
  if [[ -n "${CI:-}" && "${CI}" != "false" && "${CI}" != "0" ]]; then
    echo "$1; CI is set, so this is a failure: install what is missing (scripts/setup)"
    exit 1
  fi
  echo "$1"
  exit 77
}
