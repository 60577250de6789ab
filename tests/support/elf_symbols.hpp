// Reads the symbol tables of a built ELF64 shared object, so that tests can look at the
// library from outside its interface: what it exports, and where its guard variables live.
#pragma once

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct elf_symbol {
  std::string name;
  std::uint64_t value = 0;  // offset from the load base in a shared object
  bool defined = false;
  unsigned char binding = 0;
  std::uint16_t version = 0;  // .gnu.version index of a dynamic symbol; 0 when absent
};

struct elf_image {
  std::vector<elf_symbol> dynamic;       // .dynsym
  std::vector<elf_symbol> all;           // .symtab, local symbols included
  bool has_version_definitions = false;  // a .gnu.version_d section
};

// Returns false and says why when the file is not a readable ELF64 object.
inline bool read_elf(const std::string& path, elf_image& image, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
  if (file.size() < sizeof(Elf64_Ehdr) || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0 ||
      file[EI_CLASS] != ELFCLASS64) {
    error = "not an ELF64 file: " + path;
    return false;
  }
  auto at = [&](std::uint64_t offset, std::uint64_t size) {
    return offset + size <= file.size() ? file.data() + offset : nullptr;
  };
  Elf64_Ehdr header;
  std::memcpy(&header, file.data(), sizeof header);
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const char* p = at(header.e_shoff + i * sizeof(Elf64_Shdr), sizeof(Elf64_Shdr));
    if (!p) {
      error = "truncated section headers";
      return false;
    }
    std::memcpy(&sections[i], p, sizeof(Elf64_Shdr));
  }
  std::vector<std::uint16_t> versions;
  for (const Elf64_Shdr& s : sections) {
    if (s.sh_type == SHT_GNU_verdef) image.has_version_definitions = true;
    if (s.sh_type == SHT_GNU_versym && at(s.sh_offset, s.sh_size)) {
      versions.resize(s.sh_size / sizeof(std::uint16_t));
      std::memcpy(versions.data(), file.data() + s.sh_offset, versions.size() * 2);
    }
  }
  for (const Elf64_Shdr& s : sections) {
    if (s.sh_type != SHT_DYNSYM && s.sh_type != SHT_SYMTAB) continue;
    if (s.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strings = sections[s.sh_link];
    const char* names = at(strings.sh_offset, strings.sh_size);
    if (!names || !at(s.sh_offset, s.sh_size)) {
      error = "truncated symbol table";
      return false;
    }
    std::vector<elf_symbol>& out = s.sh_type == SHT_DYNSYM ? image.dynamic : image.all;
    for (std::uint64_t i = 0; i < s.sh_size / sizeof(Elf64_Sym); ++i) {
      Elf64_Sym sym;
      std::memcpy(&sym, file.data() + s.sh_offset + i * sizeof sym, sizeof sym);
      if (sym.st_name >= strings.sh_size) continue;
      elf_symbol e;
      e.name = names + sym.st_name;
      e.value = sym.st_value;
      e.defined = sym.st_shndx != SHN_UNDEF;
      e.binding = ELF64_ST_BIND(sym.st_info);
      if (s.sh_type == SHT_DYNSYM && i < versions.size()) e.version = versions[i];
      out.push_back(e);
    }
  }
  return true;
}
