/* The floor of option 5 as a whole process: a small C program, linked as
 * calculo is (against the shared C library, libpng, zlib and libm), that
 * writes the five files of calculo's headless run of option 5 on x^3 - 3x at
 * scale 50 ({snap picture}, then the final snapshot) byte for byte, with
 * libpng at the same settings and each file staged as the program stages
 * it (an unnamed file, flushed to the disk, named and renamed into place;
 * the folder flushed once after the last file of each snapshot), and
 * nothing else: no drawing, the pictures decoded from runs kept in the
 * program.
 *
 *   calculo_floor [FOLDER]   (default: $CALCULO_SNAPSHOTS, else .)
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "snapshot_data.h"

/* One picture at a time, the graphics screen and then the text screen's. */
static unsigned char graphics[480][640];

static void decode(const unsigned char* runs, size_t size, unsigned char* out) {
  size_t at = 0;
  while (at < size) {
    const unsigned colour = runs[at] & 15;
    size_t length = (runs[at] >> 4) & 7;
    int shift = 3;
    while (runs[at++] & 0x80) {
      length |= (size_t)(runs[at] & 0x7F) << shift;
      shift += 7;
    }
    memset(out, (int)colour, length + 1);
    out += length + 1;
  }
}

static void fail(const char* what) {
  perror(what);
  exit(1);
}

struct staged {
  const char* folder;
  char final_path[4096];
  int descriptor;
  FILE* stream;
};

static void stage(struct staged* file, const char* folder, const char* name) {
  file->folder = folder;
  snprintf(file->final_path, sizeof file->final_path, "%s/%s", folder, name);
  file->descriptor = open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (file->descriptor < 0) fail(file->final_path);
  file->stream = fdopen(dup(file->descriptor), "wb");
  if (!file->stream) fail(file->final_path);
}

static void flush(struct staged* file) {
  if (fflush(file->stream) != 0 || fclose(file->stream) != 0 || fsync(file->descriptor) != 0) fail(file->final_path);
}

static void put_in_place(struct staged* file) {
  char self[64], temporary[4200];
  snprintf(self, sizeof self, "/proc/self/fd/%d", file->descriptor);
  snprintf(temporary, sizeof temporary, "%s/.calculo-floor-%d.part", file->folder, (int)getpid());
  if (linkat(AT_FDCWD, self, AT_FDCWD, temporary, AT_SYMLINK_FOLLOW) != 0) fail(temporary);
  if (rename(temporary, file->final_path) != 0) fail(file->final_path);
  close(file->descriptor);
}

static void flush_folder(const char* path) {
  const int folder = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0 || fsync(folder) != 0) fail(path);
  close(folder);
}

static const png_color kPalette[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

static void write_png(FILE* stream, const unsigned char* indices, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  png_infop info = png_create_info_struct(png);
  if (!png || !info || setjmp(png_jmpbuf(png))) fail("png");
  png_init_io(png, stream);
  png_set_compression_level(png, 1);
  png_set_compression_mem_level(png, 4);
  png_set_compression_window_bits(png, 12);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, 640, (png_uint_32)height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, kPalette, 16);
  png_write_info(png, info);
  png_byte packed[320];
  for (int row = 0; row < height; ++row) {
    const unsigned char* pixels = indices + (size_t)row * 640;
    for (int pair = 0; pair < 320; ++pair) packed[pair] = (png_byte)(pixels[2 * pair] << 4 | pixels[2 * pair + 1]);
    png_write_row(png, packed);
  }
  png_write_end(png, NULL);
  png_destroy_write_struct(&png, &info);
}

static void write_pix(FILE* stream) {
  static char band[48][641];
  for (int top = 0; top < 480; top += 48) {
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 640; ++x) {
        const unsigned char digit = graphics[top + y][x];
        band[y][x] = (char)('0' + digit + (digit > 9 ? 'A' - '0' - 10 : 0));
      }
      band[y][640] = '\n';
    }
    fwrite(band, 1, sizeof band, stream);
  }
}

int main(int argc, char** argv) {
  const char* folder = argc > 1 ? argv[1] : getenv("CALCULO_SNAPSHOTS");
  if (!folder) folder = ".";
  decode(graphics_runs, sizeof graphics_runs, &graphics[0][0]);
  struct staged png, pix;
  stage(&png, folder, "picture.png");
  write_png(png.stream, &graphics[0][0], 480);
  flush(&png);
  stage(&pix, folder, "picture.pix");
  write_pix(pix.stream);
  flush(&pix);
  put_in_place(&png);
  put_in_place(&pix);
  flush_folder(folder);

  decode(text_runs, sizeof text_runs, &graphics[0][0]);
  struct staged final_png, txt, attr;
  stage(&final_png, folder, "final.png");
  write_png(final_png.stream, &graphics[0][0], TEXT_PICTURE_HEIGHT);
  flush(&final_png);
  stage(&txt, folder, "final.txt");
  fwrite(final_txt, 1, sizeof final_txt, txt.stream);
  flush(&txt);
  stage(&attr, folder, "final.attr");
  fwrite(final_attr, 1, sizeof final_attr, attr.stream);
  flush(&attr);
  put_in_place(&final_png);
  put_in_place(&txt);
  put_in_place(&attr);
  flush_folder(folder);
  return 0;
}
