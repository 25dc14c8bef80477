#pragma once
// Names of the build-description files and the three-part version comparison.

#include <string>
#include <string_view>

class BuildUtils {
 public:
  BuildUtils() = delete;

  // build-description files (only the package name has a reader, the dormant launcher routine)
  static constexpr std::string_view PackageNameFileName = "package_name.bytes";
  static constexpr std::string_view AppVersionFileName = "app_version.bytes";
  static constexpr std::string_view ResVersionFileName = "res_version.bytes";
  static constexpr std::string_view NoticeVersionFileName = "notice_version.bytes";
  static constexpr std::string_view AssetBundlesSizeFileName = "assetbundls_size.bytes";
  static constexpr std::string_view UpdateNoticeFileName = "update_notice.bytes";

  /// Whether `targetVersion` is newer than `sourceVersion`, by major, minor and
  /// patch; fewer than three parts gives false, a part that is no integer logs
  /// the parse error and gives false, parts past the third are ignored.
  static bool CheckIsNewVersion(const std::string& sourceVersion, const std::string& targetVersion);
};
