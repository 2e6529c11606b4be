// The receipt overlay, opened by the checkout, the sales history and the order details.
export { ReceiptView, type ReceiptViewProps } from './components/receipt-view';
