#pragma once
// The frame layer of the network client: a frame is a u16 little-endian total
// length (its own two bytes included) followed by the payload.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class tcp_packer {
 public:
  static constexpr int kHeaderSize = 2;
  static constexpr int kMaxPayload = 65533;  ///< bytes; the total length must fit the u16

  /// The frame of `payload`, or nothing when the payload is longer than kMaxPayload.
  static std::optional<std::vector<std::uint8_t>> pack(std::span<const std::uint8_t> payload);

  /// False when fewer than two of the first `dataLen` bytes are present (or
  /// `dataLen` exceeds `data`); else the frame's total length and the header size.
  static bool read_header(std::span<const std::uint8_t> data, int dataLen, int& pkgSize, int& headSize);
};
