#ifndef ZARNIK_PLATFORM_LOADER_HPP
#define ZARNIK_PLATFORM_LOADER_HPP

#include <string>
#include <string_view>

// The dynamic library loader's two operations. Each platform has its own
// source file; the dialogue sees only these declarations.
namespace platform {

/// An untyped function address, as the invoker takes it
/// (zarnik::function_address is the same type).
using function_address = void (*)();

/// An opaque handle of a loaded library; null means nothing was loaded.
using library = void*;

/// Loads the library `file_name` by file name through the platform's own
/// search (on POSIX hosts: LD_LIBRARY_PATH, then the program's RUNPATH and
/// the system folders; the working directory only where LD_LIBRARY_PATH
/// names it). Null when it cannot be loaded. The library is never
/// released.
library load(const char* file_name) noexcept;

/// As load(file_name); when nothing is loaded, `reason` is set to the
/// platform loader's own explanation on one line: dlerror's text, or on
/// Windows the error number of GetLastError and the system's message for
/// it. With glibc, a library found nowhere adds where it was looked for,
/// "(looked in /opt/bin/../lib/call-user32, then the system's library
/// folders)": the folders of LD_LIBRARY_PATH and of the program's RUNPATH
/// or RPATH, $ORIGIN expanded. Otherwise `reason` is left as it was.
library load(const char* file_name, std::string& reason);

/// The address of the function that `lib` itself exports as `name`
/// (case-sensitive), or null. A null `lib` resolves nothing; a name found
/// only in another module (such as a dependency of `lib`), an empty name
/// and a name with a NUL character resolve nothing either.
function_address resolve(library lib, std::string_view name);

}  // namespace platform

#endif  // ZARNIK_PLATFORM_LOADER_HPP
