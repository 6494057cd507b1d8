#include "catalogue/file_times.h"

#include "catalogue/file_path.h"

void ReadTimesAndSort(ImageCatalogue& catalogue) {
    for (ImageEntry& entry : catalogue.Pictures())
        FilePath(entry.path).FileTime(entry.fileTime);
    catalogue.SortByFileTime();
}
