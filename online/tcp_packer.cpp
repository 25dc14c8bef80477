/*
 * Puts a length prefix before a payload and reads that prefix back; whether the whole frame has
 * arrived is left to the caller.
 */
#include "online/tcp_packer.h"

#include "online/data_viewer.h"

std::optional<std::vector<std::uint8_t>> tcp_packer::pack(std::span<const std::uint8_t> payload) {
  if (payload.size() > static_cast<std::size_t>(kMaxPayload)) return std::nullopt;
  std::vector<std::uint8_t> frame(payload.size() + kHeaderSize);
  // The cast loses nothing: the largest payload, 65533 bytes, gives a total of 65535.
  data_viewer::write_ushort_le(frame, 0, static_cast<std::uint16_t>(frame.size()));
  data_viewer::write_bytes(frame, kHeaderSize, payload);
  return frame;
}

bool tcp_packer::read_header(std::span<const std::uint8_t> data, int dataLen, int& pkgSize, int& headSize) {
  if (dataLen < kHeaderSize || static_cast<std::size_t>(dataLen) > data.size()) return false;
  const auto length = data_viewer::read_ushort_le(data, 0);
  if (!length) return false;
  pkgSize = *length;
  headSize = kHeaderSize;
  return true;
}
