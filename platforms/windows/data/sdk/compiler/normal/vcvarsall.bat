# The plug-in's own compiler: sets up the environment of the stand-in Visual C++ tools over Debian's
# mingw-w64. Sourced from its own folder by a POSIX shell, with "amd64" (64-bit programs) or
# "amd64_x86" (32-bit programs) as its first argument.
vcvars_root=$(pwd)
case "$1" in
amd64) vcvars_prefix=x86_64-w64-mingw32 vcvars_package=g++-mingw-w64-x86-64 ;;
amd64_x86) vcvars_prefix=i686-w64-mingw32 vcvars_package=g++-mingw-w64-i686 ;;
*)
    echo "vcvarsall: unknown target \"$1\"; use amd64 or amd64_x86"
    return 1
    ;;
esac
if ! command -v "$vcvars_prefix-g++" >/dev/null 2>&1; then
    echo "vcvarsall: the cross compiler $vcvars_prefix-g++ is missing; install the Debian package $vcvars_package"
    return 1
fi
vcvars_sysroot=/usr/$vcvars_prefix
PATH="$vcvars_root/bin:$PATH"
INCLUDE="$vcvars_root/include:$vcvars_sysroot/include"
LIB="$vcvars_sysroot/lib"
LIBPATH="$vcvars_sysroot/lib"
VisualStudioVersion=16.0
WindowsSdkDir="$vcvars_sysroot/"
QUARR_CROSS_PREFIX=$vcvars_prefix
export PATH INCLUDE LIB LIBPATH VisualStudioVersion WindowsSdkDir QUARR_CROSS_PREFIX
unset vcvars_root vcvars_prefix vcvars_package vcvars_sysroot
