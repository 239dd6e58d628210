/*
 * RiZed manages the Fibre Channel and converged storage adapters of this host.
 *
 * Call LRM_InitLib first, as root, and LRM_ExitLib last. In between, any thread may call any function. Records and
 * buffers belong to the caller and are in host byte order, and a pointer may be null only where its function says so.
 * Any other null pointer gives RM_STATUS_ERROR_ARG, unless the function's comment names another status.
 */
#ifndef RIZED_RIZED_H
#define RIZED_RIZED_H

#include <rized/adapter_dump.h>
#include <rized/adapter_reads.h>
#include <rized/attribute_ids.h>
#include <rized/attributes.h>
#include <rized/bindings.h>
#include <rized/boot_bios.h>
#include <rized/boot_params.h>
#include <rized/channels.h>
#include <rized/cna_tree.h>
#include <rized/compatibility.h>
#include <rized/comstar.h>
#include <rized/converged.h>
#include <rized/dcb.h>
#include <rized/dhchap.h>
#include <rized/diagnostics.h>
#include <rized/driver_params.h>
#include <rized/dumps.h>
#include <rized/fcoe.h>
#include <rized/fcoe_asic.h>
#include <rized/features.h>
#include <rized/firmware.h>
#include <rized/firmware_log.h>
#include <rized/gorvik.h>
#include <rized/host_config.h>
#include <rized/host_list.h>
#include <rized/ip_address.h>
#include <rized/iscsi.h>
#include <rized/iscsi_network.h>
#include <rized/iscsi_records.h>
#include <rized/key_manager.h>
#include <rized/library.h>
#include <rized/local_adapters.h>
#include <rized/lock_files.h>
#include <rized/luns.h>
#include <rized/model.h>
#include <rized/nic.h>
#include <rized/out_of_band.h>
#include <rized/pci.h>
#include <rized/port.h>
#include <rized/profiles.h>
#include <rized/remote.h>
#include <rized/remote_records.h>
#include <rized/security.h>
#include <rized/status.h>
#include <rized/transceiver.h>
#include <rized/types.h>
#include <rized/udev_names.h>
#include <rized/vports.h>
#include <rized/wwn.h>

#endif
