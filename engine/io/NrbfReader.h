#pragma once
// A bounds-checked cursor over an untrusted MS-NRBF stream: reads its primitive fields and
// throws IoError naming the field and the byte offset whenever the bytes do not hold one.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class NrbfReader {
  public:
    // `source` starts every error message (e.g. "save file").
    NrbfReader(std::span<const std::uint8_t> bytes, std::string_view source);

    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return bytes_.size() - offset_; }

    // `what` names the field in error messages, e.g. "member 'y'".
    std::uint8_t readByte(std::string_view what);
    std::int32_t readInt32(std::string_view what);
    float readFloat(std::string_view what);
    // A length-prefixed string: 7-bit variable-length byte count (at most 5 bytes, at most
    // INT32_MAX), then that many bytes of UTF-8.
    std::string readString(std::string_view what);

    // Throws IoError "SOURCE: MESSAGE".
    [[noreturn]] void fail(std::string_view message) const;

  private:
    // Throws unless `count` more bytes are left; `kind` describes them, e.g. "4-byte float".
    void need(std::size_t count, std::string_view kind, std::string_view what) const;
    std::uint32_t readUint32(std::string_view kind, std::string_view what);

    std::span<const std::uint8_t> bytes_;
    std::string source_;
    std::size_t offset_ = 0;
};

}  // namespace engine
