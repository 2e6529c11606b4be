# Sourced by scripts/build.sh and tests/e2e/run.sh. One build of a tree runs
# at a time (two at once would write the same files), and the end-to-end run
# copies the binaries only between builds. The lock is per tree, so work trees
# of the same repository build side by side.

# build_lock_file ROOT: the lock file of the tree at ROOT.
build_lock_file() {
  echo "${TMPDIR:-/tmp}/mercavolt-build-$(cd "$1" && pwd | md5sum | cut -c1-12).lock"
}
