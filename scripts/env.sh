# Shared by ./run and ./test: ccache reuses objects across clones of the project.
racine_projet="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$(dirname "$racine_projet")"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-include_file_mtime,include_file_ctime,time_macros}"
jobs_build="$(nproc 2>/dev/null || echo 2)"
