/*
 * Encodes pictures into PNG files and decodes them back, using the stb libraries on bytes held in
 * memory. Writing encodes the whole picture first and hands the finished bytes to AtomicFile, so a
 * failed encode never touches the file on disk. Reading loads the whole file, checks it, then
 * copies the decoded pixels into an Image.
 */
#include "engine/render/PngFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/io/AtomicFile.h"
#include "engine/io/IoError.h"

namespace engine {

namespace {
// The encoder's output callback: context is the vector passed to stbi_write_png_to_func, and each
// call adds to its end.
void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

void PngFile::write(const Image& image, const std::filesystem::path& path) {
    if (image.empty()) throw IoError("cannot write '" + path.string() + "': the picture is empty");
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(append, &png, image.width(), image.height(), 4, image.data(),
                                image.width() * 4)) {
        throw IoError("cannot write '" + path.string() + "': the picture could not be encoded");
    }
    AtomicFile::write(path, png);
}

Image PngFile::read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IoError("cannot read '" + path.string() + "'");
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // stb_image can also decode other formats such as JPEG, so the signature is what limits this
    // to PNG. The size test comes first because std::equal reads eight bytes.
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) {
        throw IoError("'" + path.string() + "' is not a PNG picture");
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so a 2x3 picture gives 24 bytes even when
    // stored without alpha.
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) throw IoError("'" + path.string() + "' is not a PNG picture");
    Image image(w, h);
    std::copy(pixels, pixels + static_cast<std::size_t>(w) * h * 4, image.data());
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
