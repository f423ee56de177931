#ifndef ZARNIK_LOADER_HPP
#define ZARNIK_LOADER_HPP

#include <optional>
#include <string>
#include <string_view>

#include <zarnik/invoke.hpp>

// What the program needs of the platform: the dynamic library loader's two
// operations, the thread's last error, the system's text for an error
// code, and the console's code page. Each platform has its own source file;
// the dialogue sees only these declarations.
namespace loader {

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
zarnik::function_address resolve(library lib, std::string_view name);

/// Sets the calling thread's last error to 0 (SetLastError), so that what
/// last_error() reads after a call is the called function's own. Does
/// nothing where the platform keeps no such error.
void clear_last_error() noexcept;

/// The calling thread's last error (GetLastError), read before anything
/// else can change it; nullopt where the platform keeps no such error.
std::optional<unsigned long> last_error() noexcept;

/// The system's text for the error `code` (FormatMessageA) on one line:
/// line breaks made blanks, trailing blanks removed. Empty when the system
/// has none, and where the platform has no such texts.
std::string system_message(unsigned long code);

/// The output code page of the console that standard output is; nullopt
/// when it is a file or a pipe, and where consoles have no code page.
std::optional<unsigned> console_output_code_page() noexcept;

}  // namespace loader

#endif  // ZARNIK_LOADER_HPP
