#pragma once
// The client of the maker's own log server: action log and error log posts,
// the version gate at start-up and the remote ad configuration fetch. All of
// it is JSON over HTTP, fire and forget: nothing is queued, retried or stored,
// and the game runs without any answer.
//
// Addresses come from the settings (LogServerSettings): the logs and
// the version query on the log port, the configuration on the config port.
// An empty host fails every exchange at once, without a request, and is
// reported once per run as a warning (not an error: the error log hook would
// post it again). Every request carries the connect and total timeouts of
// the settings, so no exchange waits longer than the total timeout.
//
// The exchanges are routines hosted elsewhere: the posts on ConfigMgr's
// object, the version gate on the launcher's, the configuration fetch on the
// interstitial scheduler's. A new exchange never waits for an earlier one.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Fields.h"
#include "engine/Routine.h"

/// The action log body; members in this order.
struct ACTION_LOGClass {
  std::int64_t role_id = 0;  ///< the player id as a number
  std::int32_t action = 1;   ///< always 1
  std::string msg;           ///< the Chinese label of the action
  std::string version;       ///< the app's version text
  std::int32_t is_new = 0;   ///< 1 on the install day, else 0
  ENGINE_FIELDS(ACTION_LOGClass, role_id, action, msg, version, is_new)
};

/// The error log body; members in this order.
struct ServerErrorLog {
  std::int64_t role_id = 0;  ///< the player id as a number
  std::string log;           ///< the error text
  std::string version;       ///< the app's version text
  ENGINE_FIELDS(ServerErrorLog, role_id, log, version)
};

/// The version answer.
struct ServerVersion {
  int status = 0;       ///< not used
  std::string version;  ///< Base64 of the latest version text's UTF-8 bytes
  bool open = false;    ///< the version gate is active
  std::string content;  ///< the update prompt's text: notice, "$", store address
  ENGINE_FIELDS(ServerVersion, status, version, open, content)
};

class BuryingPoiMgr {
 public:
  BuryingPoiMgr() = delete;

  using TextCallback = std::function<void(const std::string&)>;

  // logs
  /// The program-wide action report: posts `name` (the Chinese label); `enName` is not sent.
  static void SetBuryingPoiMgr(const std::string& name, const std::string& enName);
  /// Posts one action log entry with `msg`.
  static void Action_log(const std::string& msg);
  /// Posts one error log entry with `log` (the start-up log hook's text).
  static void error_log(const std::string& log);
  /// POSTs `json` as UTF-8 with "Content-Type: application/json". A failure is
  /// written to the engine's error log; then `onFailure` gets the error text,
  /// else `onSuccess` the answer text. The logs pass no callbacks.
  static engine::Routine Post(std::string address, std::string json, TextCallback onSuccess = {},
                              TextCallback onFailure = {});

  // version gate
  /// Start-up: enters the game (Game::EnterGame) unless a readable answer has
  /// the gate open and a server version that compares above the app's, in
  /// which case the update prompt shows the answer's content. Any failure
  /// (no host, no answer, timeout, HTTP error, unreadable answer) enters.
  static engine::Routine Version_log();
  /// Acts on a version answer's text as the gate does after a good reply.
  static void CheckVersion(const std::string& text);

  // remote configuration
  /// Fetches the remote ad configuration and hands it to the interstitial
  /// scheduler (InsertADMgr::InsertAd); on its first A/B record it also draws
  /// the player's test group. Any failure keeps the previous record.
  static engine::Routine CheckInsert();
};
