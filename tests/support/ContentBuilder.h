#pragma once
// ContentBuilder: a content directory for a test, written file by file; the catalog is written from
// the entries added.

#include <filesystem>
#include <string>
#include <vector>

namespace Testing {

class ContentBuilder {
public:
    explicit ContentBuilder(std::filesystem::path root) : _root(std::move(root)) {}

    ContentBuilder& File(const std::string& relative, const std::string& text);
    // A catalog entry; its file is written when text is given.
    ContentBuilder& Asset(const std::string& address, const std::string& type, const std::string& file,
                          const std::string& text, const std::string& labels = "[]");
    const std::filesystem::path& WriteCatalog();

private:
    std::filesystem::path _root;
    std::vector<std::string> _entries;
};

}  // namespace Testing
