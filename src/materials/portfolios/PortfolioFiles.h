// Portfolio library files: the tiled, big-endian file in which the image portfolio, the pattern
// libraries and the nozzle libraries keep their items, with its own allocator of tiles and of
// records ("attributes"), and the folders of such files the contents manager holds.
//
// A file whose header or pointers disagree with its length is refused when it is opened, with a
// message, so that nothing reads or writes past its last tile or walks its records for ever.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "materials/portfolios/PortfolioRecords.h"

// The alert whose whole message is its text.
constexpr short kAlertPortfolioMessage = 6;

// A record body read from the file, in host order.
using port_handle = std::optional<std::vector<std::uint8_t>>;

// An open portfolio library file, owned by whoever opened it.
struct portfolio_port {
  portfolio_port() = default;
  ~portfolio_port();
  portfolio_port(const portfolio_port&) = delete;
  portfolio_port& operator=(const portfolio_port&) = delete;

  portfolio_header header;  // the working copy, host order
  int fd = -1;
  std::string path;
  std::string name;  // the file's name, at most 63 characters
  bool readOnly = false;
  bool open = false;
  // The walk: the attribute tile being walked, the one after it, the next record's offset and the
  // end of the tile's record space.
  std::int32_t walkTile = -1;
  std::int32_t walkNextTile = -1;
  std::int32_t walkOffset = 0;
  std::int32_t walkEnd = 0;
  std::int32_t walkTiles = 0;  // attribute tiles walked, to end a chain that loops
};

// Deletes any file at `path`, makes a new library of `fileType` (one tile: the header and one free
// record) and closes it again.
bool create_port_file(const std::string& path, std::uint32_t fileType);
// Opens a library, read-only when it cannot be written; null when it cannot be opened or is
// damaged (a message names the file and what is wrong).
portfolio_port* open_port_file(const std::string& path);
// Closes the file when it is open, flushes and frees the port; null is left alone.
void close_port_file(portfolio_port* port);

bool read_port_header(portfolio_port* port);
bool write_port_header(portfolio_port* port);
bool read_free_tile_header(portfolio_port* port, std::int32_t tile, free_tile_header& header);
bool write_free_tile_header(portfolio_port* port, std::int32_t tile, free_tile_header& header);
bool read_attr_tile_header(portfolio_port* port, std::int32_t tile, attr_tile_header& header);
bool write_attr_tile_header(portfolio_port* port, std::int32_t tile, attr_tile_header& header);
bool read_attr_header(portfolio_port* port, std::int32_t tile, std::int32_t offset, attr_header& header);
bool write_attr_header(portfolio_port* port, std::int32_t tile, std::int32_t offset, attr_header& header);
// Bodies convert by `type`; a write leaves the caller's buffer in host order.
bool read_attr_body(portfolio_port* port, std::int32_t tile, std::int32_t offset, std::uint8_t* body,
                    std::int32_t length, std::uint32_t type);
bool write_attr_body(portfolio_port* port, std::int32_t tile, std::int32_t offset, std::uint8_t* body,
                     std::int32_t length, std::uint32_t type);
// `buffer` holds kDataTileBytes bytes.
bool read_data_tile(portfolio_port* port, std::int32_t tile, std::uint8_t* buffer);
bool write_data_tile(portfolio_port* port, std::int32_t tile, std::uint8_t* buffer);

// The first of `count` tiles (adjacent when more than one), or -1.
std::int32_t alloc_port_tile(portfolio_port* port, std::int32_t count);
// Makes sure at least `count` tiles are free.
bool extend_portfolio(portfolio_port* port, std::int32_t count);
bool free_tile(portfolio_port* port, std::int32_t tile);

// Stores a record of `type` with `length` body bytes; the tile of the new record and its pointer in
// `out`, or -1 and the null pointer.
std::int32_t add_attr_record(portfolio_port* port, std::uint8_t* body, std::int32_t length, attr_pointer& out,
                             std::uint32_t type);
// The body of the record at `pointer` and its type; nothing (type 0) for a null pointer.
port_handle read_attr(portfolio_port* port, attr_pointer pointer, std::uint32_t& type);
bool delete_attr_record(portfolio_port* port, attr_pointer pointer);

// The walk over the item records, in the order of their places in the file. One walk per port.
void start_attr_traversal(portfolio_port* port);
// The next item record's body, its type and pointer; nothing at the end.
port_handle next_attr(portfolio_port* port, std::uint32_t& type, attr_pointer& pointer);

// Deletes an item and everything it owns (paths, thumbnail, children, tiles).
void delete_dp_item_by_addr(portfolio_port* port, attr_pointer pointer, bool topLevel);
// Deletes the top-level item of that name; false when there is none.
bool delete_data_portfolio_item(portfolio_port* port, const std::string& name);
// The item record of the top-level item of that name (names compare exactly, case included).
port_handle get_FLOT_resource(portfolio_port* port, const std::string& name);
bool lookup_FLOT_resource(portfolio_port* port, const std::string& name, attr_pointer& out);
// The thumbnail body of that item, when it has one.
port_handle pf_get_pict_resource(portfolio_port* port, const std::string& name);
// Gives the item at `pointer` (an item record) the name `name`, in place.
bool rename_portfolio_item(portfolio_port* port, attr_pointer pointer, const std::string& name);

// The fixed part of an item record body, and its name.
item_attr_record item_record_of(const std::vector<std::uint8_t>& body);
std::string item_name(const item_attr_record& item);
void set_item_name(item_attr_record& item, const std::string& name);

// A folder of portfolio libraries of one file type, the first of them open.
class portfolio_folder {
 public:
  portfolio_folder() = default;
  // With `fileName`, the library is that file in `directory` (opened when it is there). Otherwise
  // every file of `fileType` in `directory`/`folderName` is listed by name (a file's type is the
  // one its header records), and when there is none and `defaultName` is given, an empty library
  // of that name is made there (the folder too, when missing). The first file listed is opened.
  portfolio_folder(const std::string& folderName, const std::string& directory, std::uint32_t fileType,
                   const std::string& defaultName, const std::string& fileName);
  virtual ~portfolio_folder() { close_port_file(current_); }
  portfolio_folder(const portfolio_folder&) = delete;
  portfolio_folder& operator=(const portfolio_folder&) = delete;

  // The current library of the folder, or null.
  portfolio_port* GetCurrentPort() const { return current_; }
  // The open file's name; empty when none is open.
  std::string GetLibraryName() const;
  // The folder the libraries are in.
  const std::string& GetLibraryFolder() const { return folder_; }
  const std::vector<std::string>& GetNames() const { return names_; }

 protected:
  portfolio_port* current_ = nullptr;

 private:
  std::vector<std::string> names_;
  std::string folder_;
};
