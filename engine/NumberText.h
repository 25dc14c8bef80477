#pragma once
// Number texts of the save store, the analytics events and the JSON writer.
// Every form here is independent of the process locale ("." is always the
// point, no group separators): stored numbers must read back on any device.
// Never use std::to_string or a stream for these.
//
//   Double(50.0)        "50"          Double(0.0001)    "0.0001"
//   Double(1234.5)      "1234.5"      Double(0.00001)   "1E-05"
//   Double(1.5e16)      "1.5E+16"     Double(1e15)      "1E+15"
//   Double(123456789012345678.0)      "1.23456789012346E+17"
//   Float(0.1f)         "0.1"         Float(1e20f)      "1e+20"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::NumberText {

// writing

/// A double in the general form of at most 15 significant digits: the value is
/// rounded to 15 digits (an exact tie rounds away from zero), trailing zeros
/// are dropped and a whole number has no point. When the decimal exponent of
/// the rounded value is 15 or more, or -5 or less, the exponent form is used
/// instead: mantissa, "E", the exponent's sign and at least two digits.
/// -0 writes "0"; NaN and infinities write "NaN", "Infinity", "-Infinity".
/// A value whose rounding would pass the largest double (above
/// 1.79769313486231E+308) writes that text, so that every text reads back.
std::string Double(double value);

/// The shortest text that reads back as the same float (fixed or exponent form,
/// whichever is shorter, with a lower-case "e": "1e+20"). -0 writes "-0";
/// NaN and infinities as for Double.
std::string Float(float value);

/// Decimal digits with "-" in front of a negative value.
std::string Int(std::int64_t value);

// reading: spaces and tabs around the number are allowed, then an optional
// "+" or "-", then the number; anything else (an empty text, trailing
// characters, a value outside the type's range) gives nothing.

/// Reads what Double writes, and any other decimal or exponent form.
std::optional<double> ParseDouble(std::string_view text);
/// Reads what Float writes; a value beyond float's range gives nothing.
std::optional<float> ParseFloat(std::string_view text);
/// A 32-bit signed integer: digits only, no point or exponent.
std::optional<std::int32_t> ParseInt(std::string_view text);
/// A 64-bit signed integer: digits only, no point or exponent.
std::optional<std::int64_t> ParseInt64(std::string_view text);

}  // namespace engine::NumberText
