/* A host of the bank-statement import component, in plain C: it loads
 * libbrevantor.so at run time, attaches the embedded suite to a store, shows
 * the import dialog through the class factory of Brevantor.ShowForm and
 * prints what Tessiver returned.
 *
 *     brevantor-embed STORE [ITEMID [LIBRARY]]
 *
 * STORE is a store URL as the brevantor command line takes it (a path,
 * sqlite:PATH or postgresql://user@host/dbname); ITEMID the FItemID of the
 * bank account to preselect (-1, the default, for none); LIBRARY the
 * component library (default "libbrevantor.so", found as the dynamic loader
 * finds libraries). Exit 0 when Tessiver ran, 1 when a call failed, 2 on
 * wrong usage. */
#include <brevantor.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

typedef int (*AttachStore)(const char* store_url, const char* user, char* props, size_t size);
typedef int (*DetachStore)(void);
typedef int (*GetClassObject)(const char* prog_id, const BrevantorClassFactory** factory);
typedef int (*CanUnloadNow)(void);

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        fprintf(stderr, "usage: %s STORE [ITEMID [LIBRARY]]\n", argv[0]);
        return 2;
    }
    const char* store = argv[1];
    const int32_t item_id = argc > 2 ? (int32_t)strtol(argv[2], NULL, 10) : -1;
    const char* library_path = argc > 3 ? argv[3] : "libbrevantor.so";

    /* 1. Load the component and find its entry points. */
    void* library = dlopen(library_path, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "cannot load %s: %s\n", library_path, dlerror());
        return 1;
    }
    AttachStore attach_store = (AttachStore)dlsym(library, "brevantor_attach_store");
    DetachStore detach_store = (DetachStore)dlsym(library, "brevantor_detach_store");
    GetClassObject get_class_object = (GetClassObject)dlsym(library, "brevantor_get_class_object");
    CanUnloadNow can_unload_now = (CanUnloadNow)dlsym(library, "brevantor_can_unload_now");
    if (!attach_store || !detach_store || !get_class_object || !can_unload_now) {
        fprintf(stderr, "%s is not the component library: %s\n", library_path, dlerror());
        dlclose(library);
        return 1;
    }

    /* 2. Attach the embedded suite: the store opens (it must have been made
     * by "brevantor suite init"; a missing one is refused, nothing created),
     * this process logs on as the store's current
     * user, and the properties text that every server call receives is put
     * into the shared properties of the process. */
    char props[BREVANTOR_MESSAGE_SIZE];
    if (attach_store(store, NULL, props, sizeof props) != BREVANTOR_OK) {
        fprintf(stderr, "cannot attach the store: %s\n", props);
        dlclose(library);
        return 1;
    }
    printf("properties text: %s\n", props);

    /* 3. Brevantor.ShowForm through its class factory, Tessiver, release. */
    const BrevantorClassFactory* factory = NULL;
    int status = get_class_object("Brevantor.ShowForm", &factory);
    char result[BREVANTOR_MESSAGE_SIZE] = "";
    if (status == BREVANTOR_OK) {
        factory->lock_server(1);
        BrevantorObject* form = factory->create_instance();
        if (form) {
            status = factory->tessiver(form, item_id, result, sizeof result);
            factory->release(form);
        } else {
            status = BREVANTOR_E_FAIL;
        }
        factory->lock_server(0);
    }
    if (status == BREVANTOR_OK)
        printf("Tessiver returned \"%s\"\n", result);
    else
        fprintf(stderr, "Tessiver failed (%d): %s\n", status, result);

    /* 4. Detach the suite and unload the component once it agrees. */
    detach_store();
    if (can_unload_now() == BREVANTOR_OK) dlclose(library);
    return status == BREVANTOR_OK ? 0 : 1;
}
