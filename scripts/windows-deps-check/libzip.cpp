/*
 * Opens a read-only archive over an empty memory buffer; exit code 1 means it opened.
 */
#include <zip.h>

int main() {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t *source = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  return archive != nullptr;
}
