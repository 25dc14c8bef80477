#include "online/proto_man.h"

#include <string>

#include "engine/Log.h"
#include "online/data_viewer.h"

namespace {

constexpr int kMaxType = 0xFFFF;

bool typesFit(int stype, int ctype) {
  if (stype >= 0 && stype <= kMaxType && ctype >= 0 && ctype <= kMaxType) return true;
  engine::Log::Warning("proto_man: command " + std::to_string(stype) + "/" + std::to_string(ctype) +
                       " does not fit the u16 header; dropped");
  return false;
}

std::vector<std::uint8_t> payloadWithHeader(int stype, int ctype, std::size_t bodySize) {
  std::vector<std::uint8_t> payload(proto_man::kCmdHeaderSize + bodySize, 0);
  data_viewer::write_ushort_le(payload, 0, static_cast<std::uint16_t>(stype));
  data_viewer::write_ushort_le(payload, 2, static_cast<std::uint16_t>(ctype));
  data_viewer::write_uint_le(payload, 4, 0);
  return payload;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> proto_man::pack_protobuf_cmd(int stype, int ctype,
                                                                      const google::protobuf::MessageLite* body) {
  if (!typesFit(stype, ctype)) return std::nullopt;
  if (body == nullptr) return payloadWithHeader(stype, ctype, 0);
  // The peer rejects a message without its required fields; say which type, never its content.
  if (!body->IsInitialized()) {
    engine::Log::Warning("proto_man: " + body->GetTypeName() + " misses a required field; dropped");
    return std::nullopt;
  }
  const std::size_t bodySize = body->ByteSizeLong();
  if (bodySize > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  auto payload = payloadWithHeader(stype, ctype, bodySize);
  if (!body->SerializeToArray(payload.data() + kCmdHeaderSize, static_cast<int>(bodySize))) return std::nullopt;
  return payload;
}

std::optional<std::vector<std::uint8_t>> proto_man::pack_json_cmd(int stype, int ctype, std::string_view jsonBody) {
  if (!typesFit(stype, ctype)) return std::nullopt;
  auto payload = payloadWithHeader(stype, ctype, jsonBody.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(jsonBody.data());
  data_viewer::write_bytes(payload, kCmdHeaderSize, std::span<const std::uint8_t>(bytes, jsonBody.size()));
  return payload;
}

std::optional<cmd_msg> proto_man::unpack_cmd_msg(std::span<const std::uint8_t> data, std::size_t start,
                                                 std::size_t cmdLen) {
  if (cmdLen < static_cast<std::size_t>(kCmdHeaderSize) || start > data.size() || data.size() - start < cmdLen) {
    return std::nullopt;
  }
  const auto cmd = data.subspan(start, cmdLen);
  cmd_msg msg;
  msg.stype = *data_viewer::read_ushort_le(cmd, 0);
  msg.ctype = *data_viewer::read_ushort_le(cmd, 2);
  msg.body.assign(cmd.begin() + kCmdHeaderSize, cmd.end());
  return msg;
}
