// PNG files: 8-bit RGB written with one filter byte of 0 per row, which
// keeps the writer short and is what the screenshots need; the reader also
// takes RGBA and every row filter, so pictures from other tools load too.
#include "pc/png.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "pc/pc.h"

namespace pc {

namespace {

constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t MAX_SIDE = 16384;  // larger pictures are not ours

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void put32(uint8_t *p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

uint32_t get32(const uint8_t *p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool write_chunk(std::FILE *f, const char type[4], const uint8_t *data, size_t n) {
    uint8_t head[8];
    put32(head, uint32_t(n));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (n) crc = crc32(crc, data, uInt(n));
    uint8_t tail[4];
    put32(tail, uint32_t(crc));
    return std::fwrite(head, 1, 8, f) == 8 && (n == 0 || std::fwrite(data, 1, n, f) == n) &&
           std::fwrite(tail, 1, 4, f) == 4;
}

uint8_t paeth(int a, int b, int c) {
    int p = a + b - c;
    int da = p > a ? p - a : a - p, db = p > b ? p - b : b - p, dc = p > c ? p - c : c - p;
    if (da <= db && da <= dc) return uint8_t(a);
    return uint8_t(db <= dc ? b : c);
}

// Undoes the row filters in place; false on an unknown filter type.
bool unfilter(uint8_t *data, size_t rows, size_t stride, size_t bpp) {
    const uint8_t *prev = nullptr;
    for (size_t y = 0; y < rows; ++y) {
        uint8_t *row = data + y * (stride + 1);
        uint8_t type = row[0];
        uint8_t *px = row + 1;
        for (size_t i = 0; i < stride; ++i) {
            int a = i >= bpp ? px[i - bpp] : 0;
            int b = prev ? prev[i] : 0;
            int c = prev && i >= bpp ? prev[i - bpp] : 0;
            switch (type) {
            case 0: break;
            case 1: px[i] = uint8_t(px[i] + a); break;
            case 2: px[i] = uint8_t(px[i] + b); break;
            case 3: px[i] = uint8_t(px[i] + (a + b) / 2); break;
            case 4: px[i] = uint8_t(px[i] + paeth(a, b, c)); break;
            default: return false;
            }
        }
        prev = px;
    }
    return true;
}

}  // namespace

bool write_png(const std::string &path, int width, int height, const uint8_t *rgb) {
    if (width <= 0 || height <= 0 || uint32_t(width) > MAX_SIDE || uint32_t(height) > MAX_SIDE ||
        !rgb)
        return false;
    size_t stride = size_t(width) * 3;
    std::vector<uint8_t> raw(size_t(height) * (stride + 1));
    for (size_t y = 0; y < size_t(height); ++y) {
        raw[y * (stride + 1)] = 0;
        std::memcpy(&raw[y * (stride + 1) + 1], rgb + y * stride, stride);
    }
    uLongf packed_size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), uLong(raw.size()), 6) != Z_OK)
        return false;

    uint8_t ihdr[13];
    put32(ihdr, uint32_t(width));
    put32(ihdr + 4, uint32_t(height));
    ihdr[8] = 8;   // bits per component
    ihdr[9] = 2;   // RGB
    ihdr[10] = 0;  // deflate
    ihdr[11] = 0;  // adaptive filtering
    ihdr[12] = 0;  // not interlaced

    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    bool ok = std::fwrite(SIGNATURE, 1, 8, f.get()) == 8 &&
              write_chunk(f.get(), "IHDR", ihdr, 13) &&
              write_chunk(f.get(), "IDAT", packed.data(), packed_size) &&
              write_chunk(f.get(), "IEND", nullptr, 0);
    return std::fclose(f.release()) == 0 && ok;
}

bool read_png(const std::string &path, int *width, int *height, std::vector<uint8_t> *rgb) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return false;
    uint8_t sig[8];
    if (std::fread(sig, 1, 8, f.get()) != 8 || std::memcmp(sig, SIGNATURE, 8) != 0) return false;

    uint32_t w = 0, h = 0;
    size_t bpp = 0;
    std::vector<uint8_t> packed;
    for (;;) {
        uint8_t head[8];
        if (std::fread(head, 1, 8, f.get()) != 8) return false;
        uint32_t n = get32(head);
        if (n > (1u << 30)) return false;
        std::vector<uint8_t> data(n);
        uint8_t crc_bytes[4];
        if ((n && std::fread(data.data(), 1, n, f.get()) != n) ||
            std::fread(crc_bytes, 1, 4, f.get()) != 4)
            return false;
        uLong crc = crc32(0, head + 4, 4);
        if (n) crc = crc32(crc, data.data(), uInt(n));  // a null buffer would restart the CRC
        if (uint32_t(crc) != get32(crc_bytes)) return false;

        if (std::memcmp(head + 4, "IHDR", 4) == 0) {
            if (n != 13) return false;
            w = get32(&data[0]);
            h = get32(&data[4]);
            if (w == 0 || h == 0 || w > MAX_SIDE || h > MAX_SIDE) return false;
            if (data[8] != 8 || data[10] != 0 || data[11] != 0 || data[12] != 0) return false;
            if (data[9] == 2)
                bpp = 3;
            else if (data[9] == 6)
                bpp = 4;
            else
                return false;
        } else if (std::memcmp(head + 4, "IDAT", 4) == 0) {
            packed.insert(packed.end(), data.begin(), data.end());
        } else if (std::memcmp(head + 4, "IEND", 4) == 0) {
            break;
        }
    }
    if (bpp == 0 || packed.empty()) return false;

    size_t stride = size_t(w) * bpp;
    std::vector<uint8_t> raw(size_t(h) * (stride + 1));
    uLongf raw_size = uLongf(raw.size());
    if (uncompress(raw.data(), &raw_size, packed.data(), uLong(packed.size())) != Z_OK ||
        raw_size != raw.size())
        return false;
    if (!unfilter(raw.data(), h, stride, bpp)) return false;

    rgb->resize(size_t(w) * h * 3);
    for (size_t y = 0; y < h; ++y) {
        const uint8_t *src = &raw[y * (stride + 1) + 1];
        uint8_t *dst = rgb->data() + y * w * 3;
        for (size_t x = 0; x < w; ++x) std::memcpy(dst + x * 3, src + x * bpp, 3);
    }
    *width = int(w);
    *height = int(h);
    return true;
}

bool Machine::screenshot(const std::string &png_path) const {
    int w = 0, h = 0;
    std::string rgb = picture_rgb(&w, &h);
    if (rgb.empty()) return false;
    return write_png(png_path, w, h, reinterpret_cast<const uint8_t *>(rgb.data()));
}

}  // namespace pc
