// The platform layer on POSIX hosts: dlopen and dlsym. There is no
// thread's last error to report, and no console code page.
#include <dlfcn.h>

#include <cstdlib>
#include <optional>
#include <string>

#if defined(__GLIBC__)
#include <link.h>
#include <unistd.h>
#endif

#include "last_error.hpp"
#include "loader.hpp"
#include "native.hpp"

namespace platform {

namespace {

#if defined(__GLIBC__)
// True when `address` lies in a function defined by `lib` itself. dlsym
// also searches a library's dependencies, which a real export table never
// does, and it would return data symbols as well.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): both void* by the API
bool defined_in(library lib, void* address) {
  link_map* own = nullptr;
  if (dlinfo(lib, RTLD_DI_LINKMAP, &own) != 0 || own == nullptr) {
    return false;
  }
  Dl_info info{};
  void* found_in = nullptr;
  if (dladdr1(address, &info, &found_in, RTLD_DL_LINKMAP) == 0 ||
      found_in != own) {
    return false;
  }
  void* entry = nullptr;
  if (dladdr1(address, &info, &entry, RTLD_DL_SYMENT) == 0 ||
      entry == nullptr) {
    return false;
  }
  const auto* const symbol = static_cast<const ElfW(Sym)*>(entry);
  // The symbol type field, the same in 32- and 64-bit ELF.
  const auto type = ELF64_ST_TYPE(symbol->st_info);
  return type == STT_FUNC || type == STT_GNU_IFUNC;
}

// The program's RUNPATH (or RPATH), as written in its dynamic section, or
// "" when it has none.
std::string written_run_path() {
  void* const program = dlopen(nullptr, RTLD_LAZY);
  if (program == nullptr) {
    return "";
  }
  link_map* map = nullptr;
  std::string path;
  if (dlinfo(program, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr &&
      map->l_ld != nullptr) {
    ElfW(Addr) strings = 0;
    const ElfW(Dyn)* run_path = nullptr;
    const ElfW(Dyn)* rpath = nullptr;
    // The dynamic section's entries are a union by the ELF format.
    // NOLINTBEGIN(cppcoreguidelines-pro-type-union-access)
    for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d) {
      if (d->d_tag == DT_STRTAB) {
        strings = d->d_un.d_ptr;
      } else if (d->d_tag == DT_RUNPATH) {
        run_path = d;
      } else if (d->d_tag == DT_RPATH) {
        rpath = d;
      }
    }
    // NOLINTEND(cppcoreguidelines-pro-type-union-access)
    // The loader may have moved the table's address by the load bias in
    // place; a position-independent program's own addresses lie below it.
    if (strings != 0 && strings < map->l_addr) {
      strings += map->l_addr;
    }
    const ElfW(Dyn)* const entry = run_path != nullptr ? run_path : rpath;
    if (strings != 0 && entry != nullptr) {
      // NOLINTBEGIN(performance-no-int-to-ptr, *-pro-type-union-access)
      path = reinterpret_cast<const char*>(strings) + entry->d_un.d_val;
      // NOLINTEND(performance-no-int-to-ptr, *-pro-type-union-access)
    }
  }
  dlclose(program);
  return path;
}

// `path` with $ORIGIN and ${ORIGIN} made the program's folder, which the
// loader, too, takes from /proc/self/exe.
std::string with_origin(std::string path) {
  if (path.find("ORIGIN") == std::string::npos) {
    return path;
  }
  std::string origin(4096, '\0');
  const ssize_t length =
      readlink("/proc/self/exe", &origin[0], origin.size() - 1);
  if (length <= 0) {
    return path;
  }
  origin.resize(static_cast<std::size_t>(length));
  origin.erase(origin.find_last_of('/') == std::string::npos
                   ? 0
                   : origin.find_last_of('/'));
  for (const char* token : {"${ORIGIN}", "$ORIGIN"}) {
    const std::string name = token;
    std::size_t at = 0;
    while ((at = path.find(name, at)) != std::string::npos) {
      path.replace(at, name.size(), origin);
      at += origin.size();
    }
  }
  return path;
}

// Where the dynamic loader looks for a library named without a folder:
// LD_LIBRARY_PATH, the program's RUNPATH, then the system's folders.
std::string search_folders() {
  std::string folders;
  const char* const library_path = std::getenv("LD_LIBRARY_PATH");
  for (const std::string& list :
       {std::string(library_path != nullptr ? library_path : ""),
        with_origin(written_run_path())}) {
    std::size_t start = 0;
    while (start <= list.size()) {
      std::size_t end = list.find_first_of(":;", start);
      if (end == std::string::npos) end = list.size();
      if (end > start) {
        folders += list.substr(start, end - start) + ", ";
      }
      start = end + 1;
    }
  }
  // With no folder of its own, only the system's are searched.
  return folders.empty() ? "the system's library folders"
                         : folders + "then the system's library folders";
}
#endif

}  // namespace

library load(const char* file_name, std::string& reason) {
  dlerror();  // clears a message left by an earlier call
  void* const handle = dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* const text = dlerror();
    reason = one_line(text != nullptr ? text : "unknown error");
#if defined(__GLIBC__)
    // A file found but not loaded is named by its path; one found nowhere
    // only by the name given, which does not say where it was looked for.
    const std::string name = file_name;
    if (name.find('/') == std::string::npos &&
        reason.compare(0, name.size() + 1, name + ":") == 0) {
      reason += " (looked in " + search_folders() + ")";
    }
#endif
  }
  return handle;
}

library load(const char* file_name) noexcept {
  return dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
}

function_address native::find_export(library lib, const char* name) {
  void* const address = dlsym(lib, name);
  if (address == nullptr) {
    return nullptr;
  }
#if defined(__GLIBC__)
  if (!defined_in(lib, address)) {
    return nullptr;
  }
#endif
  return reinterpret_cast<function_address>(address);
}

void clear_last_error() noexcept {}

std::optional<unsigned long> last_error() noexcept { return std::nullopt; }

std::string system_message(unsigned long /*code*/) { return ""; }

}  // namespace platform
