#include "zapusk.h"

int main(int argc, char *argv[])
{
    return vorelan::zapusk(argc, argv);
}
