#pragma once
// Builds an MS-NRBF stream field by field: little-endian integers and floats, length-prefixed
// UTF-8 strings.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class NrbfWriter {
  public:
    void writeByte(std::uint8_t value) { bytes_.push_back(value); }
    void writeInt32(std::int32_t value);
    void writeFloat(float value);
    // Throws IoError when `text` is not valid UTF-8 or longer than INT32_MAX bytes, so that no
    // stream is written that a reader would refuse. `what` names the field in that message.
    void writeString(std::string_view text, std::string_view what);

    const std::vector<std::uint8_t>& bytes() const& { return bytes_; }
    std::vector<std::uint8_t> bytes() && { return std::move(bytes_); }

  private:
    void writeUint32(std::uint32_t value);

    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
