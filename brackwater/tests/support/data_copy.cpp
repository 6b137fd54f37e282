/*
 * Keeps one copy of the data folder for each name and process, under the test's temporary folder,
 * and removes it when destroyed. Originals are always read from the source folder. Writes, whether
 * JSON or text, and restores of single files go into the copy.
 */
#include "data_copy.h"

#include "json_text.h"

#include <json/writer.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

namespace {

// Set when the tests are built.
const std::filesystem::path DATA = MARROWICK_DATA_DIR;

} // namespace

DataCopy::DataCopy(std::string_view name)
    : mFolder(std::filesystem::path(::testing::TempDir()) /
              ("marrowick_" + std::string(name) + "_" + std::to_string(getpid())))
{
    // Emptied first, so files left by an earlier copy with the same name and process id neither
    // remain nor clash.
    std::filesystem::remove_all(mFolder);
    std::filesystem::copy(DATA, mFolder, std::filesystem::copy_options::recursive);
}

DataCopy::~DataCopy()
{
    // The error_code overload keeps the destructor from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(mFolder, ignored);
}

Json::Value DataCopy::original(std::string_view file) const
{
    // Reads the source folder, so damage already done to the copy never shows here.
    const std::filesystem::path source = DATA / file;
    std::ifstream in(source);
    if (!in)
        throw std::runtime_error("cannot read " + source.string());
    std::stringstream text;
    text << in.rdbuf();
    return parse_json(text.str(), source.string());
}

void DataCopy::write(std::string_view file, const Json::Value& value) const
{
    Json::StreamWriterBuilder builder;
    // No indentation writes the whole value on one line.
    builder["indentation"] = "";
    write_text(file, Json::writeString(builder, value));
}

void DataCopy::write_text(std::string_view file, std::string_view text) const
{
    // Binary mode writes the bytes unchanged, control bytes and invalid text included.
    std::ofstream out(path(file), std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path(file).string());
}

void DataCopy::restore(std::string_view file) const
{
    // Overwrites whatever a test wrote there.
    std::filesystem::copy_file(DATA / file, path(file), std::filesystem::copy_options::overwrite_existing);
}

} // namespace test
