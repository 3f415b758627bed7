#pragma once
// Checks scenes and templates without running them: JSON, unknown types and fields, wrong value types,
// unresolved references, missing templates, include cycles, missing methods. Lists every error.
// Backs `jellydash validate PATH...`.
#include <string>
#include <vector>

#include "platform/content/content.hpp"

namespace jd::content {

// Paths are files or folders (every *.json below a folder, in name order). A file holding "objects" is a
// scene, any other a template; includes are looked up in the `templates` folder the file sits in (or,
// for scenes, the `templates` folder beside their `scenes` folder), else under Content::TemplatesDir().
std::vector<ContentError> ValidateFiles(const std::vector<std::string>& paths);

// Other content documents (shared materials, for one) are recognised by a top-level key and checked by
// the module that reads them.
using DocumentChecker = std::vector<ContentError> (*)(const std::string& file);
int RegisterDocumentChecker(const char* topLevelKey, DocumentChecker check);

}  // namespace jd::content
