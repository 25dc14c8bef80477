/*
 * Builds and splits command payloads, each an eight-byte header followed by the body. Both packers
 * first check the two type numbers, then let payloadWithHeader allocate the whole buffer and write
 * the header, and last put the body behind it. A protobuf body with unset required fields is
 * completed in a copy, so the caller's message stays as it was. Input that is refused comes back
 * as an empty optional.
 */
#include "online/proto_man.h"

#include <memory>
#include <string>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "engine/Log.h"
#include "online/data_viewer.h"

namespace {

constexpr int kMaxType = 0xFFFF;
constexpr int kMaxNesting = 64;  ///< a required field of a message's own type would never end

using google::protobuf::FieldDescriptor;

/// Sets every unset required field of `m`, and of the messages it holds, to its
/// default, as the wire wants them: a required field is always written.
bool FillRequired(google::protobuf::Message& m, int depth = 0) {
  // MutableMessage below creates a missing required submessage, so the descent needs its own end.
  // The body itself is depth 0; 64 levels below it are accepted and the 65th gives false, which
  // drops the command.
  if (depth > kMaxNesting) return false;
  const google::protobuf::Descriptor* type = m.GetDescriptor();
  const google::protobuf::Reflection* fields = m.GetReflection();
  for (int i = 0; i < type->field_count(); ++i) {
    const FieldDescriptor* f = type->field(i);
    // Repeated fields come first because HasField may not be asked of them. Only message elements
    // can miss something; an empty list needs nothing.
    if (f->is_repeated()) {
      if (f->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) continue;
      for (int k = 0; k < fields->FieldSize(m, f); ++k)
        if (!FillRequired(*fields->MutableRepeatedMessage(&m, f, k), depth + 1)) return false;
      continue;
    }
    const bool set = fields->HasField(m, f);
    if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
      // An unset optional message stays unwritten; a set one may miss fields of its own.
      if ((set || f->is_required()) && !FillRequired(*fields->MutableMessage(&m, f), depth + 1)) return false;
      continue;
    }
    // A scalar that is set keeps its value, and an unset optional one stays off the wire.
    if (set || !f->is_required()) continue;
    // Reflection demands the setter that matches the field's C++ type. Setting a field even to its
    // default marks it as present, and that makes the serializer write it.
    switch (f->cpp_type()) {
      case FieldDescriptor::CPPTYPE_INT32:
        fields->SetInt32(&m, f, f->default_value_int32());
        break;
      case FieldDescriptor::CPPTYPE_INT64:
        fields->SetInt64(&m, f, f->default_value_int64());
        break;
      case FieldDescriptor::CPPTYPE_UINT32:
        fields->SetUInt32(&m, f, f->default_value_uint32());
        break;
      case FieldDescriptor::CPPTYPE_UINT64:
        fields->SetUInt64(&m, f, f->default_value_uint64());
        break;
      case FieldDescriptor::CPPTYPE_DOUBLE:
        fields->SetDouble(&m, f, f->default_value_double());
        break;
      case FieldDescriptor::CPPTYPE_FLOAT:
        fields->SetFloat(&m, f, f->default_value_float());
        break;
      case FieldDescriptor::CPPTYPE_BOOL:
        fields->SetBool(&m, f, f->default_value_bool());
        break;
      case FieldDescriptor::CPPTYPE_ENUM:
        fields->SetEnum(&m, f, f->default_value_enum());
        break;
      case FieldDescriptor::CPPTYPE_STRING:
        fields->SetString(&m, f, f->default_value_string());
        break;
      case FieldDescriptor::CPPTYPE_MESSAGE:
        break;
    }
  }
  return true;
}

// Guards the narrowing casts in payloadWithHeader: 65536 would otherwise be written as 0 and name
// another command.
bool typesFit(int stype, int ctype) {
  if (stype >= 0 && stype <= kMaxType && ctype >= 0 && ctype <= kMaxType) return true;
  engine::Log::Warning("proto_man: command " + std::to_string(stype) + "/" + std::to_string(ctype) +
                       " does not fit the u16 header; dropped");
  return false;
}

// Both types must have passed typesFit. The write results can be ignored because the buffer has at
// least the eight header bytes.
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
  // Declared out here because `body` is pointed at this copy below, so it must live until the
  // serialization is done.
  std::unique_ptr<google::protobuf::Message> filled;
  if (!body->IsInitialized()) {
    // Filling needs reflection, which a lite message lacks; for such a body `filled` stays empty
    // and the command is dropped.
    const auto* message = dynamic_cast<const google::protobuf::Message*>(body);
    if (message != nullptr) {
      filled.reset(message->New());
      filled->CopyFrom(*message);
    }
    // Say which type, never its content.
    if (!filled || !FillRequired(*filled)) {
      engine::Log::Warning("proto_man: " + body->GetTypeName() + " misses a required field; dropped");
      return std::nullopt;
    }
    body = filled.get();
  }
  // Measured after the filling, since the added fields take bytes too. SerializeToArray takes its
  // size as an int, hence the limit on the next line.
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
  // The order matters: `start` is compared before the unsigned subtraction, which would wrap if it
  // lay past the end. With 20 bytes and cmdLen 8, start 12 leaves exactly 8 and passes, while
  // start 13 leaves 7 and is refused.
  if (cmdLen < static_cast<std::size_t>(kCmdHeaderSize) || start > data.size() || data.size() - start < cmdLen) {
    return std::nullopt;
  }
  const auto cmd = data.subspan(start, cmdLen);
  cmd_msg msg;
  // Both reads fit, as `cmd` has at least eight bytes, so the optionals can be dereferenced
  // unchecked.
  msg.stype = *data_viewer::read_ushort_le(cmd, 0);
  msg.ctype = *data_viewer::read_ushort_le(cmd, 2);
  msg.body.assign(cmd.begin() + kCmdHeaderSize, cmd.end());
  return msg;
}
