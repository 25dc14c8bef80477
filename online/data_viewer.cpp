/*
 * Reads and writes little-endian integers and raw bytes at an offset, independent of the machine's
 * byte order. Each call checks the range first, so a failed write leaves the buffer unchanged.
 */
#include "online/data_viewer.h"

#include <algorithm>

namespace {

// Written so that a huge offset cannot overflow the sum.
bool fits(std::size_t size, std::size_t offset, std::size_t count) { return offset <= size && size - offset >= count; }

}  // namespace

// 0x1234 is stored as 0x34, 0x12.
bool data_viewer::write_ushort_le(std::span<std::uint8_t> buf, std::size_t offset, std::uint16_t value) {
  if (!fits(buf.size(), offset, 2)) return false;
  buf[offset] = static_cast<std::uint8_t>(value & 0xFF);
  buf[offset + 1] = static_cast<std::uint8_t>(value >> 8);
  return true;
}

bool data_viewer::write_uint_le(std::span<std::uint8_t> buf, std::size_t offset, std::uint32_t value) {
  if (!fits(buf.size(), offset, 4)) return false;
  for (std::size_t i = 0; i < 4; ++i) buf[offset + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
  return true;
}

// An empty `bytes` succeeds even at offset == buf.size().
bool data_viewer::write_bytes(std::span<std::uint8_t> buf, std::size_t offset, std::span<const std::uint8_t> bytes) {
  if (!fits(buf.size(), offset, bytes.size())) return false;
  std::copy(bytes.begin(), bytes.end(), buf.begin() + static_cast<std::ptrdiff_t>(offset));
  return true;
}

std::optional<std::uint16_t> data_viewer::read_ushort_le(std::span<const std::uint8_t> buf, std::size_t offset) {
  if (!fits(buf.size(), offset, 2)) return std::nullopt;
  // Both bytes widen to int before the shift, so no bits are lost: 0x34, 0x12 gives 0x34 | 0x1200
  // = 0x1234.
  return static_cast<std::uint16_t>(buf[offset] | (buf[offset + 1] << 8));
}
