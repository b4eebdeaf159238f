/* The yardstick of bench/headless_runs.sh: the least a program does to write
 * the snapshots of a headless run. For each WIDTHxHEIGHT argument it writes
 * DIR/baseline-<k>.png, an 8-bit indexed picture of a few lines on black,
 * with libpng and zlib set as the library sets them (level 1, run-length
 * deflate, no row filter).
 *
 *   png_baseline DIR WIDTHxHEIGHT...
 */

#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

enum { Colours = 16 };

static const png_color colours[Colours] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

/* A frame, a diagonal and a cross: about as sparse as the programs' pictures. */
static void Draw(unsigned char* pixels, int width, int height) {
    memset(pixels, 0, (size_t)width * (size_t)height);
    for (int x = 0; x < width; ++x) {
        pixels[x] = 15;
        pixels[(size_t)(height - 1) * (size_t)width + (size_t)x] = 15;
        pixels[(size_t)(height / 2) * (size_t)width + (size_t)x] = 10;
    }
    for (int y = 0; y < height; ++y) {
        pixels[(size_t)y * (size_t)width] = 15;
        pixels[(size_t)y * (size_t)width + (size_t)(width - 1)] = 15;
        pixels[(size_t)y * (size_t)width + (size_t)(width / 2)] = 10;
        pixels[(size_t)y * (size_t)width + (size_t)(y * width / height)] = 12;
    }
}

static int WritePng(const char* path, unsigned char* pixels, int width, int height) {
    FILE* file = fopen(path, "wb");
    if (file == NULL) {
        return 0;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png != NULL ? png_create_info_struct(png) : NULL;
    png_bytepp rows = malloc(sizeof(png_bytep) * (size_t)height);
    if (info == NULL || rows == NULL || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        free(rows);
        fclose(file);
        return 0;
    }
    for (int y = 0; y < height; ++y) {
        rows[y] = pixels + (size_t)y * (size_t)width;
    }
    png_init_io(png, file);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_PLTE(png, info, colours, Colours);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, NULL);
    png_destroy_write_struct(&png, &info);
    free(rows);
    return fclose(file) == 0;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fputs("usage: png_baseline DIR WIDTHxHEIGHT...\n", stderr);
        return 2;
    }
    for (int k = 2; k < argc; ++k) {
        int width = 0;
        int height = 0;
        if (sscanf(argv[k], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 ||
            width > 4096 || height > 4096) {
            fprintf(stderr, "png_baseline: not a picture size: %s\n", argv[k]);
            return 2;
        }
        unsigned char* pixels = malloc((size_t)width * (size_t)height);
        char path[4096];
        snprintf(path, sizeof path, "%s/baseline-%d.png", argv[1], k - 1);
        if (pixels == NULL) {
            return 1;
        }
        Draw(pixels, width, height);
        const int written = WritePng(path, pixels, width, height);
        free(pixels);
        if (!written) {
            fprintf(stderr, "png_baseline: cannot write %s\n", path);
            return 1;
        }
    }
    return 0;
}
