#pragma once
// Little-endian byte access for the network client's frames. Every access is
// bounds checked against the span it is given: a write that does not fit
// writes nothing and gives false, a read that does not fit gives nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class data_viewer {
 public:
  static bool write_ushort_le(std::span<std::uint8_t> buf, std::size_t offset, std::uint16_t value);
  static bool write_uint_le(std::span<std::uint8_t> buf, std::size_t offset, std::uint32_t value);
  static bool write_bytes(std::span<std::uint8_t> buf, std::size_t offset, std::span<const std::uint8_t> bytes);
  static std::optional<std::uint16_t> read_ushort_le(std::span<const std::uint8_t> buf, std::size_t offset);
};
