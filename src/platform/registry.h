// Read access to the Windows registry.
//
// On Windows this is the registry itself (RegOpenKeyExW, RegQueryValueExW).
// Elsewhere the registry is an XML file named by the environment variable
// ZELVANE_REGISTRY; without the variable, or when the file is missing or is
// not well-formed XML, the registry is empty. The file looks like this:
//
//   <registry>
//     <root name="HKEY_CURRENT_USER">
//       <key path="SOFTWARE\Tarnix\Zelvane 9">
//         <value name="BinName" type="text">/opt/zelvane9/bin/zelvane</value>
//         <value name="LiveLinkPort" type="number">9000</value>
//         <value name="Raw" type="binary">39 00 00 00</value>
//       </key>
//     </root>
//     <root name="HKEY_LOCAL_MACHINE"> ... </root>
//   </registry>
//
// - root names are HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE;
// - key paths are separated by backslashes and compared without regard to
//   ASCII case, as are value names; a key exists when it is listed or lies
//   above a listed key; a value without a name is the key's default value;
// - "text" is stored as UTF-16 with its terminating zero, exactly as
//   RegSetValueExW stores a REG_SZ; "number" is a REG_DWORD, decimal or 0x
//   hexadecimal, -2147483648 to 4294967295; "binary" is a REG_BINARY given as
//   hexadecimal bytes (blanks between bytes allowed), so that any raw value,
//   e.g. a text without its terminator, can be stored;
// - a value with an unknown type or malformed contents is left out; when a
//   key or value is listed twice, the first one counts.
// The file is read again each time a key is opened; an open key keeps the
// values it saw when it was opened.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class RegistryRoot { CurrentUser, LocalMachine };

// The Windows error codes the registry calls return.
constexpr long kRegistryOk = 0;          // ERROR_SUCCESS
constexpr long kRegistryNotFound = 2;    // ERROR_FILE_NOT_FOUND
constexpr long kRegistryMoreData = 234;  // ERROR_MORE_DATA

// Registry value types.
constexpr uint32_t kRegistryText = 1;    // REG_SZ
constexpr uint32_t kRegistryBinary = 3;  // REG_BINARY
constexpr uint32_t kRegistryNumber = 4;  // REG_DWORD

// The environment variable that names the registry file (not on Windows).
constexpr const char* kRegistryFileVariable = "ZELVANE_REGISTRY";

// An open registry key with read access; closed by close() or the destructor.
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() { close(); }
    RegistryKey(RegistryKey&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    RegistryKey& operator=(RegistryKey&& other) noexcept
    {
        if (this != &other) {
            close();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Opens subKey under root for reading (RegOpenKeyExW with KEY_READ),
    // closing the key held before. kRegistryOk when the key is open.
    long open(RegistryRoot root, const std::wstring& subKey);
    bool isOpen() const { return handle_ != nullptr; }
    void close();

    // RegQueryValueExW: on entry size is the buffer's size in bytes. When the
    // value's data fits, it is copied into buffer unchanged (a text keeps
    // whatever terminator it was stored with), size becomes the data's size
    // and the result is kRegistryOk. When it does not fit: kRegistryMoreData,
    // size the size needed, buffer contents unspecified. A missing value:
    // kRegistryNotFound. type (optional) receives the value's type.
    long queryValue(const std::wstring& name, uint32_t* type, void* buffer, uint32_t& size) const;

private:
    void* handle_ = nullptr;
};

}  // namespace platform
